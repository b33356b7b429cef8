#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "services/ads/ad_request.h"

#include "engine/fwd.h"

namespace services {

// Our local stand-in for a mobile ads service: banners at the bottom of the screen, full-screen
// interstitials and one rewarded-video object, with loads that complete at the next frame while
// fill is on. Its ads are real objects drawn over the game; while a full-screen ad shows it takes
// the player's taps. It lives on a kept object of its own, made on first use.
class sim_ads_service : public engine::component {
 public:
  SC_COMPONENT(sim_ads_service)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  // The test identifiers the service publishes for development.
  static constexpr const char* test_app_id = "sim-test-app";
  static constexpr const char* test_banner = "sim-test-banner";
  static constexpr const char* test_interstitial = "sim-test-interstitial";
  static constexpr const char* test_rewarded = "sim-test-rewarded";

  // The service of the running app.
  static sim_ads_service& get();

  void initialize(const std::string& app_id);

  enum class banner_size { smart };
  enum class banner_position { bottom };
  int create_banner(const std::string& unit, banner_size size, banner_position position);
  void load_banner(int banner, const ad_request& request);
  void hide_banner(int banner);
  void destroy_banner(int banner);

  int create_interstitial(const std::string& unit);
  void load_interstitial(int interstitial, const ad_request& request);
  void show_interstitial(int interstitial);
  void destroy_interstitial(int interstitial);

  // The one rewarded-video object: every registration adds a handler; an earned reward calls each.
  using reward_handler = std::function<void()>;
  void register_reward_handler(reward_handler h) { reward_handlers_.push_back(std::move(h)); }
  void load_rewarded(const ad_request& request, const std::string& unit);
  bool rewarded_loaded() const { return reward_loaded_; }
  void show_rewarded();

  // The player: watches the showing rewarded video to its end, or closes the ad on top.
  void watch_reward_to_end();
  void close_top();

  // What scenarios check.
  void set_fill(bool on) { fill_ = on; }
  bool fill() const { return fill_; }
  // A full-screen ad is on screen.
  bool showing() const { return reward_showing_ || !showing_interstitials_.empty(); }
  std::map<std::string, int> counters() const;
  std::string last_id(const std::string& kind) const;

 protected:
  void update() override;
  bool wants_update() const override { return true; }

 private:
  struct banner {
    std::string unit;
    std::string language;
    bool loaded = false, hidden = false;
    std::int64_t load_frame = -1;
  };
  struct interstitial {
    std::string unit;
    std::string language;
    bool loaded = false;
    std::int64_t load_frame = -1;
  };
  void build_overlay();
  void refresh_overlay();

  bool fill_ = true;
  std::map<int, banner> banners_;
  std::map<int, interstitial> interstitials_;
  int next_handle_ = 1;
  std::vector<reward_handler> reward_handlers_;
  std::string reward_unit_;
  std::string reward_language_;
  std::vector<std::string> showing_languages_;  // of the shown interstitials, in showing order
  bool reward_loaded_ = false;
  std::int64_t reward_load_frame_ = -1;
  bool reward_showing_ = false;
  std::vector<int> showing_interstitials_;
  int banner_created_ = 0, interstitial_show_requests_ = 0, interstitial_shown_ = 0,
      reward_show_requests_ = 0;
  std::map<std::string, std::string> last_ids_;
  engine::game_object* banner_view_ = nullptr;
  engine::text_label* banner_text_ = nullptr;
  engine::game_object* interstitial_view_ = nullptr;
  engine::game_object* reward_view_ = nullptr;
  engine::text_label *interstitial_text_ = nullptr, *reward_text_ = nullptr,
                     *reward_watch_ = nullptr, *reward_close_ = nullptr;
  // What a screen reader calls the interstitial's "X": its language's word for closing.
  engine::accessible* interstitial_close_words_ = nullptr;
};

}  // namespace services
