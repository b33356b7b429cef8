#include "bench/level_player.h"

#include <variant>

#include "engine/app/app.h"
#include "engine/core/field_ref.h"
#include "engine/core/text_util.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/fade_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/home/home_script.h"
#include "game/quiz/game_controller.h"
#include "game/quiz/result_texts.h"
#include "game/shell/device_class.h"
#include "game/shell/pref_keys.h"
#include "game/shell/sound_manager.h"
#include "services/ads/sim_ads_service.h"

namespace {

// How long the player looks at each new state before moving: long enough for the countdown and
// the marks to be drawn, short enough for twelve levels to take a few minutes.
constexpr double kMoment = 0.3;

engine::value field_of(game_controller& gc, const char* name) {
  engine::field_list f;
  gc.describe(f);
  auto ref = f.take(name);
  return ref ? ref->get() : engine::value{};
}

long long number_of(game_controller& gc, const char* name) {
  const auto v = field_of(gc, name);
  const auto* n = std::get_if<long long>(&v);
  return n ? *n : 0;
}

bool flag_of(game_controller& gc, const char* name) {
  const auto v = field_of(gc, name);
  const auto* b = std::get_if<bool>(&v);
  return b && *b;
}

// The right option of the question on screen, as its label shows it; empty when there is none.
std::string right_option(game_controller& gc) {
  const auto n = number_of(gc, "question_count");
  if (n < 1) return {};
  engine::field_list f;
  gc.describe(f);
  auto list = f.take("questions");
  if (!list || static_cast<std::size_t>(n) > list->size()) return {};
  engine::field_list q;
  list->element(static_cast<std::size_t>(n - 1))->members(q);
  auto right = q.take("right_opt");
  const auto v = right ? right->get() : engine::value{};
  const auto* s = std::get_if<std::string>(&v);
  return s ? engine::text_util::without_spaces(*s) : std::string{};
}

bool shown(const engine::game_object* o) {
  return o && o->active_in_hierarchy();
}

bool won_result(game_controller& gc) {
  const auto* w = result_texts::won(engine::prefs().get_int(pref_keys::language_index, 0));
  return gc.heading_txt && w && gc.heading_txt->text == w->clear;
}

}  // namespace

level_player::level_player(engine::app& a, int levels) : app_(a), levels_(levels) {}

bool level_player::in_level() const {
  auto* gc = app_.world().find_component<game_controller>();
  if (!gc || app_.fader().running() || shown(gc->game_over_panel) || shown(gc->revive_panel))
    return false;
  if (auto* ads = app_.world().find_kept<services::sim_ads_service>(); ads && ads->showing())
    return false;
  auto* sm = sound_manager::Instance;
  return !(sm && (shown(sm->hint_panel) || shown(sm->warning_panel)));
}

std::string level_player::state_now() {
  auto& w = app_.world();
  auto* gc = w.find_component<game_controller>();
  built_ = gc && gc->id() != play_id_;
  if (gc) play_id_ = gc->id();
  if (app_.fader().running()) return "fade";
  if (auto* ads = w.find_kept<services::sim_ads_service>(); ads && ads->showing()) return "ad";
  if (sound_manager::Instance && shown(sound_manager::Instance->hint_panel)) return "hint";
  if (sound_manager::Instance && shown(sound_manager::Instance->warning_panel)) return "notice";
  if (w.active_scene_name() == device_class::home_scene()) return done_ ? "done" : "home";
  if (!gc) return "other";
  if (shown(gc->game_over_panel) || shown(gc->revive_panel))
    return "result " + std::to_string(play_id_);
  if (!flag_of(*gc, "lock_btn") && !right_option(*gc).empty())
    return "question " + std::to_string(number_of(*gc, "question_count"));
  return "wait";
}

void level_player::after_frame(double now) {
  const auto state = state_now();
  if (state != state_) {
    state_ = state;
    seen_at_ = now;
    if (state.rfind("result ", 0) == 0) {
      ++played_;
      auto* gc = app_.world().find_component<game_controller>();
      if (on_level_end) on_level_end(played_, gc && won_result(*gc));
    }
    return;
  }
  if (now - seen_at_ < kMoment) return;
  seen_at_ = now;
  act(state);
}

void level_player::act(const std::string& state) {
  auto& w = app_.world();
  auto* gc = w.find_component<game_controller>();
  if (state == "ad") {
    w.find_kept<services::sim_ads_service>()->close_top();
  } else if (state == "hint") {
    sound_manager::Instance->hide_hint();
  } else if (state == "notice") {
    sound_manager::Instance->hide_warning();
  } else if (state == "home") {
    if (auto* home = w.find_component<home_script>()) home->play_level(1);
  } else if (state.rfind("result ", 0) == 0 && gc) {
    if (!won_result(*gc)) {
      gc->reload_event();  // the same level again
    } else if (played_ < levels_) {
      gc->reload_event();  // Next Level
    } else {
      done_ = true;
      gc->goto_home();
    }
  } else if (state.rfind("question ", 0) == 0 && gc) {
    const auto right = right_option(*gc);
    for (auto* b : gc->opt_btn)
      if (auto* l = b ? b->object().get_component_in_children<engine::text_label>() : nullptr;
          l && engine::text_util::without_spaces(l->text) == right) {
        b->click();
        return;
      }
  }
}

int level_player::question() const {
  auto* gc = app_.world().find_component<game_controller>();
  return gc ? static_cast<int>(number_of(*gc, "question_count")) : 0;
}
