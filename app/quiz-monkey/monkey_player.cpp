#include "app/quiz-monkey/monkey_player.h"

#include <utility>

#include "app/quiz-monkey/monkey_dice.h"
#include "app/scenario/scene_query.h"
#include "engine/app/app.h"
#include "engine/app/control_input.h"
#include "engine/app/ui_focus.h"
#include "engine/core/text_util.h"
#include "engine/platform/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"
#include "services/ads/sim_ads_service.h"

namespace {

// The object's place in its tree, for the trace: Root/Panel/Button.
std::string path_of(const engine::game_object& o) {
  std::string p = o.name();
  for (auto* up = o.parent(); up; up = up->parent()) p = up->name() + "/" + p;
  return p;
}

std::string handler_of(const engine::game_object& o) {
  auto* b = o.get_component<engine::button>();
  if (!b || b->on_click.empty()) return "";
  auto* target = b->on_click.target();
  return std::string(" [") + (target ? target->class_name() : "?") + "." + b->on_click.handler() +
         "]";
}

// The handlers that close the app end the session; the monkey seldom takes them, so that its
// sessions get deep into the game.
bool quits(const engine::game_object& o) {
  auto* b = o.get_component<engine::button>();
  if (!b) return false;
  const auto& h = b->on_click.handler();
  return h == "exit_game" || h == "exit_app";
}

}  // namespace

std::vector<engine::game_object*> monkey_player::reachable_controls() const {
  std::vector<engine::game_object*> out;
  for (auto& p : app_.focus().in_reach()) out.push_back(p.object);
  return out;
}

engine::input_field* monkey_player::focused_field() const {
  return engine::control_input::typing(app_);
}

std::string monkey_player::click(engine::game_object& o) {
  // As the window and the page take a tap.
  const std::string where = path_of(o) + handler_of(o);
  if (auto* button = o.get_component<engine::button>())
    if (auto* target = button->on_click.target(); target && button->can_click())
      tapped_.push_back(std::string(target->class_name()) + "." + button->on_click.handler());
  engine::control_input::tap(app_, &o);
  return where;
}

std::vector<std::string> monkey_player::take_tapped() {
  return std::exchange(tapped_, {});
}

monkey_player::move monkey_player::next() {
  const long long roll = dice_.between(0, 99);
  if (roll < 37) return tap_control();
  if (roll < 45) return answer_right();
  if (roll < 50) return tap_anywhere();
  if (roll < 60) return type_text();
  if (roll < 65) return pick_entry();
  if (roll < 75) return press_key();
  if (roll < 83) return answer_ad();
  return wait();
}

monkey_player::move monkey_player::tap_control() {
  auto controls = reachable_controls();
  if (!dice_.chance(0.05))
    std::erase_if(controls, [](engine::game_object* o) { return quits(*o); });
  if (controls.empty()) return wait();
  auto* o = dice_.pick(controls);
  // Now and then a second tap lands before the next frame, as a quick double tap does.
  return {"tap " + click(*o), dice_.chance(0.15) ? 0 : 1};
}

monkey_player::move monkey_player::answer_right() {
  scenario::scene_query q(app_);
  std::string error;
  const auto count = q.field("game_controller.question_count", &error);
  if (!count || !count->ref) return tap_control();
  const auto shown = count->ref->get();
  const auto* n = std::get_if<long long>(&shown);
  if (!n || *n < 1) return tap_control();
  const auto right =
      q.field("game_controller.questions[" + std::to_string(*n - 1) + "].right_opt", &error);
  if (!right || !right->ref) return tap_control();
  const auto right_opt = right->ref->get();
  const auto* answer = std::get_if<std::string>(&right_opt);
  if (!answer) return tap_control();
  const std::string want = engine::text_util::without_spaces(*answer);
  for (auto* o : reachable_controls()) {
    auto* b = o->get_component<engine::button>();
    if (!b || b->on_click.handler() != "select_event") continue;
    auto* label = o->get_component_in_children<engine::text_label>();
    if (label && engine::text_util::without_spaces(label->text).find(want) != std::string::npos)
      return {"answer right: " + click(*o)};
  }
  return tap_control();
}

monkey_player::move monkey_player::tap_anywhere() {
  auto& w = app_.world();
  const auto view = app_.view_size();
  const auto root = engine::ui_layout::root_size(w, view.x, view.y);
  const auto list = engine::ui_layout::draw_list(w, root);
  const float x = static_cast<float>(dice_.between(0, static_cast<long long>(root.x) - 1));
  const float y = static_cast<float>(dice_.between(0, static_cast<long long>(root.y) - 1));
  const std::string at =
      "tap at " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
  auto* o = engine::ui_layout::control_at(list, x, y);
  if (!o) {
    engine::control_input::tap(app_, nullptr);
    return {at + " (nothing there)"};
  }
  return {at + ": " + click(*o)};
}

monkey_player::move monkey_player::type_text() {
  auto* f = focused_field();
  if (!f) {
    std::vector<engine::game_object*> fields;
    for (auto* o : reachable_controls())
      if (o->get_component<engine::input_field>()) fields.push_back(o);
    if (fields.empty()) return tap_control();
    click(*dice_.pick(fields));
    f = focused_field();
    if (!f) return {"a field took no focus"};
  }
  // Sometimes the player rubs out what is there first, sometimes more than there is.
  if (dice_.chance(0.3)) {
    const long long n = dice_.between(1, 40);
    for (long long i = 0; i < n; ++i) f->backspace();
  }
  const std::string text = dice_.typed_text();
  f->type(text);
  return {"type " + std::to_string(text.size()) + " bytes into " + path_of(f->object())};
}

monkey_player::move monkey_player::pick_entry() {
  std::vector<engine::game_object*> lists;
  for (auto* o : reachable_controls())
    if (o->get_component<engine::dropdown>()) lists.push_back(o);
  if (lists.empty()) return tap_control();
  auto* o = dice_.pick(lists);
  auto* d = o->get_component<engine::dropdown>();
  if (d->options.empty()) return {"open the empty list " + path_of(*o)};
  const int entry =
      static_cast<int>(dice_.between(0, static_cast<long long>(d->options.size()) - 1));
  d->expanded = false;
  d->choose(entry);
  return {"pick entry " + std::to_string(entry) + " of " + path_of(*o)};
}

monkey_player::move monkey_player::press_key() {
  static const std::vector<std::string> keys = {
      "1",      "2",     "3",         "4",         "5",      "0",  "P",    "H",
      "Escape", "Tab",   "Shift+Tab", "LeftShift", "Return", "Up", "Down", "Left",
      "Right",  "Space", "Backspace", "F1",        "?",      "A",  "Z"};
  const std::string& key = dice_.pick(keys);
  // With a field taking typing, a letter or a digit types, as the window's text input does.
  if (focused_field() && key.size() == 1 && key != "?") {
    engine::control_input::type(app_, key);
    return {"key " + key + " into the field"};
  }
  // Enter or Space presses the focused control as a tap does: it counts as a tap on it.
  if (key == "Return" || key == "Space")
    if (auto* o = app_.focus().focused())
      if (auto* button = o->get_component<engine::button>())
        if (auto* target = button->on_click.target(); target && button->can_click())
          tapped_.push_back(std::string(target->class_name()) + "." + button->on_click.handler());
  engine::control_input::key(app_, key);
  return {"key " + key};
}

monkey_player::move monkey_player::answer_ad() {
  auto* ads = app_.world().find_kept<services::sim_ads_service>();
  if (!ads || !ads->showing()) return wait();
  if (ads->counters()["reward_showing"] > 0 && dice_.chance(0.6)) {
    ads->watch_reward_to_end();
    return {"watch the video to its end"};
  }
  ads->close_top();
  return {"close the ad"};
}

monkey_player::move monkey_player::wait() {
  // Mostly a moment; now and then long enough for a countdown to run out, more often in a play,
  // so that time-outs and their revive offers come up in many sessions.
  scenario::scene_query q(app_);
  std::string error;
  const bool in_play = q.live_component("game_controller", &error) != nullptr;
  if (dice_.chance(in_play ? 0.12 : 0.03)) {
    const int frames = static_cast<int>(dice_.between(300, 3900));
    return {"wait " + std::to_string(frames) + " frames", frames};
  }
  const int frames = static_cast<int>(dice_.between(1, 120));
  return {"wait " + std::to_string(frames) + " frames", frames};
}
