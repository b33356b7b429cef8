#include "app/quiz-monkey/monkey_invariants.h"

#include <algorithm>
#include <variant>

#include "app/scenario/scene_query.h"
#include "engine/app/app.h"
#include "engine/core/game_clock.h"
#include "engine/core/logger.h"
#include "engine/prefs/preference_store.h"
#include "game/online/leaderboard_class.h"
#include "game/shell/pref_keys.h"
#include "game/shell/sound_manager.h"
#include "services/ads/sim_ads_service.h"

namespace {

// An integer field of the live game_controller; nullopt when no play is on.
std::optional<long long> play_field(engine::app& a, const std::string& name) {
  scenario::scene_query q(a);
  std::string error;
  if (!q.live_component("game_controller", &error)) return std::nullopt;
  auto hit = q.field("game_controller." + name, &error);
  if (!hit || !hit->ref) return std::nullopt;
  const auto v = hit->ref->get();
  if (auto* i = std::get_if<long long>(&v)) return *i;
  return std::nullopt;
}

// A panel the player opens, and the handlers of the controls that open it.
struct opened_by_tap {
  const char* panel;
  std::vector<const char*> openers;
};
const std::vector<opened_by_tap>& player_panels() {
  static const std::vector<opened_by_tap> panels = {
      {"sound_manager.creditPanel", {"game_controller.show_credits"}},
      {"question_report.report_panel", {"question_report.show_report_panel"}},
      {"leaderboard_class.leaderboard_panel",
       {"home_script.info_event", "leaderboard_class.show_leaderboard",
        "leaderboard_class.get_leader_board", "leaderboard_class.retry_event"}},
      {"leaderboard_class.specialLeaderboard_panel", {"leaderboard_class.show_winners"}},
      {"leaderboard_class.input_panel",
       {"leaderboard_class.agree_event", "leaderboard_class.register_event"}},
  };
  return panels;
}

bool shown_field(engine::app& a, const std::string& ref) {
  std::string error;
  auto* o = scenario::scene_query(a).object(ref, &error);
  return o && scenario::scene_query::shown(o);
}

}  // namespace

void monkey_invariants::tapped(const std::vector<std::string>& handlers) {
  tapped_.insert(tapped_.end(), handlers.begin(), handlers.end());
}

std::optional<std::string> monkey_invariants::check() {
  if (auto broken = check_log()) return broken;
  if (auto broken = check_panels_opened()) return broken;
  if (auto broken = check_revive_offer()) return broken;
  if (auto broken = check_play()) return broken;
  if (auto broken = check_coins()) return broken;
  const float scale = app_.clock().time_scale();
  if (scale != 0 && scale != 1)
    return "the time scale is " + std::to_string(scale) + ", not 0 or 1";
  if (auto* ads = app_.world().find_kept<services::sim_ads_service>()) {
    const int banners = ads->counters()["banner_live"];
    if (banners > 1) return std::to_string(banners) + " banners are live at once";
  }
  return check_shell();
}

std::optional<std::string> monkey_invariants::check_panels_opened() {
  std::vector<std::string> taps;
  taps.swap(tapped_);
  for (const auto& p : player_panels()) {
    const bool now = shown_field(app_, p.panel);
    bool& before = panel_shown_[p.panel];
    const bool opened = now && !before;
    before = now;
    if (!opened) continue;
    const bool asked = std::any_of(p.openers.begin(), p.openers.end(), [&](const char* h) {
      return std::find(taps.begin(), taps.end(), h) != taps.end();
    });
    if (!asked) {
      std::string what;
      for (const auto& t : taps) what += (what.empty() ? "" : ", ") + t;
      return std::string(p.panel) + " opened with no tap on what opens it (the taps before: " +
             (what.empty() ? "none" : what) + ")";
    }
  }
  return std::nullopt;
}

std::optional<std::string> monkey_invariants::check_revive_offer() {
  scenario::scene_query q(app_);
  std::string error;
  const auto* play = q.live_component("game_controller", &error);
  if (play != play_) {  // a new play, or none
    play_ = play;
    revive_seen_ = false;
    game_over_shown_ = false;
  }
  if (!play) return std::nullopt;
  const auto seconds = play_field(app_, "seconds");
  if (seconds && *seconds > 0) revive_seen_ = false;  // the clock runs: any offer is behind
  if (shown_field(app_, "game_controller.revive_panel")) revive_seen_ = true;
  const bool over = shown_field(app_, "game_controller.game_over_panel");
  const bool just_over = over && !game_over_shown_;
  game_over_shown_ = over;
  if (!just_over || !seconds || *seconds > 0 || revive_seen_) return std::nullopt;
  // Out of time short of eight right answers, with lives left: the revive comes first.
  const auto count = play_field(app_, "question_count");
  const auto lives = play_field(app_, "lives");
  if (!count || *count > 8 || !lives || *lives <= 0) return std::nullopt;
  return "the time ran out on question " + std::to_string(*count) + " with " +
         std::to_string(*lives) + " lives left, and the result came without the revive offer";
}

std::optional<std::string> monkey_invariants::check_play() {
  if (auto lives = play_field(app_, "lives"); lives && (*lives < 0 || *lives > 7))
    return "the play has " + std::to_string(*lives) + " lives, outside 0 to 7";
  const auto count = play_field(app_, "question_count");
  const auto total = play_field(app_, "total_questions");
  if (count && total && (*count < 0 || *count > *total))
    return "the question counter is " + std::to_string(*count) + " in a play of " +
           std::to_string(*total) + " questions";
  return std::nullopt;
}

std::optional<std::string> monkey_invariants::check_coins() {
  auto& prefs = app_.prefs();
  if (!prefs.has_key(pref_keys::coins) || prefs.holds_text(pref_keys::coins)) {
    coins_.reset();
    return std::nullopt;
  }
  const int now = prefs.get_int(pref_keys::coins);
  // A store may come with a negative balance; play itself must never lower one below zero.
  const bool lowered = coins_ ? now < *coins_ : false;
  const std::optional<int> before = coins_;
  coins_ = now;
  if (now < 0 && (lowered || (before && *before >= 0)))
    return "play took the coins from " + std::to_string(*before) + " to " + std::to_string(now);
  return std::nullopt;
}

std::optional<std::string> monkey_invariants::check_shell() {
  if (!launched_) return std::nullopt;
  auto* shell = sound_manager::Instance;
  if (!shell) return "the persistent shell object is gone (sound_manager.Instance is empty)";
  bool kept = false;
  for (auto& o : app_.world().persistent_scene().objects())
    if (o.get() == &shell->object() && !o->pending_destroy()) kept = true;
  if (!kept) return "the shell object is no longer among the objects kept across loads";
  if (!shell->object().get_component<leaderboard_class>())
    return "the shell object has lost its leaderboard_class";
  return std::nullopt;
}

std::optional<std::string> monkey_invariants::check_log() {
  // The log is read and emptied every frame, so that a long session keeps no more than a frame's.
  std::optional<std::string> broken;
  for (const auto& line : app_.log().lines()) {
    if (!broken && line.error && line.text.find(": check `") != std::string::npos)
      broken = "a check caught a mistake: " + line.text;
    recent_log_.push_back((line.error ? "error: " : "") + line.text);
    if (recent_log_.size() > 30) recent_log_.pop_front();
  }
  app_.log().clear();
  return broken;
}
