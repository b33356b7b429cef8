#pragma once

#include <string>

#include "engine/core/component.h"

#include "engine/fwd.h"

// The persistent ads singleton: it picks the ad identifiers of the platform, starts the ads
// service, keeps a banner, an interstitial and a rewarded video loaded, decides when an
// interstitial shows, and turns an earned reward into a revive, an extra level or coins.
class admob_ads_manager : public engine::component {
 public:
  SC_COMPONENT(admob_ads_manager)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  static admob_ads_manager* Instance;
  // The shell's ads manager; none is a mistake to fix, logged by the check, and the caller carries
  // on without it (null).
  static admob_ads_manager* current();

  std::string IOS_APP_ID, IOS_BANNER, IOS_INTER, IOS_REWARD;
  std::string ANDROID_APP_ID, ANDROID_BANNER, ANDROID_INTER, ANDROID_REWARD;
  bool is_test = false;
  bool extra_time_flag = false;
  bool xl_flag = false;
  bool xll_flag = false;
  bool xl_level = false;
  bool xll_level = false;

  void ShowBanner();
  void hide_banner();
  void destroy_banner();
  void reset_ad_count();
  void ShowInterstitial(bool direct);
  bool is_reward() const;
  // An interstitial or a rewarded video covers the screen, or the grant of a watched video is on
  // its way (the coins' message shows at the end of the frame after the video closes).
  bool full_screen_showing() const;
  void ShowRewardBasedVideo();
  void HandleRewardBasedVideoRewarded();
  void reset_lock();
  void load_game();
  static bool IsTablet();

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  void InitializeRequests();
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  engine::routine rewardevent_delay();

  int banner_view = 0;  // the service's handles; 0 for none
  int interstitial = 0;
  bool rewarded_video = false;  // the service's one rewarded-video object has been taken
  std::string ad_type;
  std::string ad_id, banner_id, inter_id, reward_id;
  int game_count = 0;
  bool lock_reward = false;
  int grants_on_the_way = 0;  // reward reports whose grant routine has not run yet
};
