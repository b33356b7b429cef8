#include "game/ads/admob_ads_manager.h"

#include "engine/app/app.h"
#include "engine/core/check.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/binding.h"
#include "game/shell/coin_label.h"
#include "game/shell/device_class.h"
#include "game/shell/play_outlets.h"
#include "game/shell/pref_keys.h"
#include "game/shell/sound_manager.h"
#include "game/shell/stored_count.h"
#include "services/ads/sim_ads_service.h"

admob_ads_manager* admob_ads_manager::Instance = nullptr;

admob_ads_manager* admob_ads_manager::current() {
  SC_FAIL_IF_V(!Instance, nullptr, "no admob_ads_manager: build the scene with the shell object");
  return Instance;
}

namespace {
services::sim_ads_service& ads() {
  return services::sim_ads_service::get();
}

// A request for an ad in the player's interface language.
services::ad_request request() {
  static const char* codes[] = {"en", "es", "de", "fr", "pt", "tr"};
  const int i = engine::prefs().get_int(pref_keys::language_index, 0);
  return {i >= 0 && i < 6 ? codes[i] : "en"};
}

}  // namespace

void admob_ads_manager::describe(engine::field_list& f) {
  f.add("bannerView", banner_view);
  f.add("interstitial", interstitial);
  f.add("rewardBasedVideo", rewarded_video);
  f.add("ad_type", ad_type);
  f.add("ad_id", ad_id);
  f.add("banner_id", banner_id);
  f.add("inter_id", inter_id);
  f.add("reward_id", reward_id);
  f.add("IOS_APP_ID", IOS_APP_ID);
  f.add("IOS_BANNER", IOS_BANNER);
  f.add("IOS_INTER", IOS_INTER);
  f.add("IOS_REWARD", IOS_REWARD);
  f.add("ANDROID_APP_ID", ANDROID_APP_ID);
  f.add("ANDROID_BANNER", ANDROID_BANNER);
  f.add("ANDROID_INTER", ANDROID_INTER);
  f.add("ANDROID_REWARD", ANDROID_REWARD);
  f.add("is_test", is_test);
  f.add("extra_time_flag", extra_time_flag);
  f.add("xl_flag", xl_flag);
  f.add("xll_flag", xll_flag);
  f.add("xl_level", xl_level);
  f.add("xll_level", xll_level);
  f.add("game_count", game_count);
  f.add("lock_reward", lock_reward);
  f.add("grants_on_the_way", grants_on_the_way);
}

void admob_ads_manager::register_class(engine::app& a) {
  a.classes()
      .add_component<admob_ads_manager>()
      .instance([] { return Instance; })
      .method("ShowBanner", &admob_ads_manager::ShowBanner)
      .method("hide_banner", &admob_ads_manager::hide_banner)
      .method("destroy_banner", &admob_ads_manager::destroy_banner)
      .method("reset_ad_count", &admob_ads_manager::reset_ad_count)
      .method("ShowInterstitial", &admob_ads_manager::ShowInterstitial)
      .method("is_reward", &admob_ads_manager::is_reward)
      .method("ShowRewardBasedVideo", &admob_ads_manager::ShowRewardBasedVideo)
      .method("HandleRewardBasedVideoRewarded", &admob_ads_manager::HandleRewardBasedVideoRewarded)
      .method("reset_lock", &admob_ads_manager::reset_lock)
      .method("load_game", &admob_ads_manager::load_game)
      .static_method("IsTablet", &admob_ads_manager::IsTablet);
}

bool admob_ads_manager::IsTablet() {
  return device_class::IsTablet();
}

void admob_ads_manager::awake() {
  const bool android = app().platform().device().platform == engine::runtime_platform::android;
  ad_id = android ? ANDROID_APP_ID : IOS_APP_ID;
  banner_id = android ? ANDROID_BANNER : IOS_BANNER;
  reward_id = android ? ANDROID_REWARD : IOS_REWARD;
  inter_id = android ? ANDROID_INTER : IOS_INTER;
  if (Instance) {
    // A later copy only removes itself: the first manager already holds the service's ads.
    object().world().destroy(object());
    return;
  }
  Instance = this;
  object().world().keep_across_loads(object());
  ads().initialize(is_test ? services::sim_ads_service::test_app_id : ad_id);
  InitializeRequests();
  auto& prefs = engine::prefs();
  if (!prefs.has_key(pref_keys::coins)) prefs.set_int(pref_keys::coins, 40);
  app().log().info("Init");
}

void admob_ads_manager::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void admob_ads_manager::InitializeRequests() {
  RequestBanner();
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void admob_ads_manager::RequestBanner() {
  const std::string unit = is_test ? services::sim_ads_service::test_banner : banner_id;
  if (banner_view) ads().destroy_banner(banner_view);
  banner_view = ads().create_banner(unit, services::sim_ads_service::banner_size::smart,
                                    services::sim_ads_service::banner_position::bottom);
  ads().load_banner(banner_view, request());
}

void admob_ads_manager::RequestInterstitial() {
  const std::string unit = is_test ? services::sim_ads_service::test_interstitial : inter_id;
  if (interstitial) ads().destroy_interstitial(interstitial);
  interstitial = ads().create_interstitial(unit);
  ads().load_interstitial(interstitial, request());
}

void admob_ads_manager::RequestRewardBasedVideo() {
  const std::string unit = is_test ? services::sim_ads_service::test_rewarded : reward_id;
  rewarded_video = true;
  // Registered again on every request, as the service keeps them all; the grant's guard turns the
  // repeated calls into one grant.
  engine::handle<admob_ads_manager> self(this);
  ads().register_reward_handler([self] {
    if (auto* m = self.get()) m->HandleRewardBasedVideoRewarded();
  });
  ads().load_rewarded(request(), unit);
}

void admob_ads_manager::ShowBanner() {
  RequestBanner();
}

void admob_ads_manager::hide_banner() {
  if (!banner_view) return;
  ads().hide_banner(banner_view);
  destroy_banner();
}

void admob_ads_manager::destroy_banner() {
  if (!banner_view) return;
  ads().destroy_banner(banner_view);
  banner_view = 0;
}

void admob_ads_manager::reset_ad_count() {
  game_count = 0;
}

void admob_ads_manager::ShowInterstitial(bool direct) {
  if (!direct) {
    ++game_count;
    if (game_count <= 5) return;
  }
  ads().show_interstitial(interstitial);
  RequestInterstitial();
  game_count = 0;
}

bool admob_ads_manager::is_reward() const {
  return ads().rewarded_loaded();
}

bool admob_ads_manager::full_screen_showing() const {
  return ads().showing() || grants_on_the_way > 0;
}

void admob_ads_manager::ShowRewardBasedVideo() {
  if (ads().rewarded_loaded()) {
    ads().show_rewarded();
    RequestRewardBasedVideo();
  } else {
    RequestRewardBasedVideo();
    sound_manager::warn("No Ad Loaded", "No ad is available. Please try again.");
  }
}

void admob_ads_manager::HandleRewardBasedVideoRewarded() {
  ++grants_on_the_way;
  start_routine(rewardevent_delay());
}

engine::routine admob_ads_manager::rewardevent_delay() {
  co_await engine::end_of_frame{};
  --grants_on_the_way;
  if (lock_reward) co_return;
  if (xll_flag) {
    xll_flag = false;
    xll_level = true;
    load_game();
  } else if (xl_flag) {
    xl_flag = false;
    xl_level = true;
    load_game();
  } else if (extra_time_flag) {
    extra_time_flag = false;
    play_outlets::of(app().world()).extra_time.publish();
  } else {
    const int coins = stored_count::add(pref_keys::coins, 20);
    sound_manager::warn("Congratulations", "You Earned 20 Coins.");
    coin_label::show(app().world(), coins);
    // In a play, the hint may be affordable now.
    play_outlets::of(app().world()).coins_changed.publish();
  }
  lock_reward = true;
  invoke("reset_lock", 3);
}

void admob_ads_manager::reset_lock() {
  lock_reward = false;
}

void admob_ads_manager::load_game() {
  engine::prefs().set_int(pref_keys::playing_level, 0);
  device_class::change_scene(device_class::game_scene());
}
