/*
 * Turns key presses into clicks on buttons that are already on the screen. The update finds a
 * button by the class and handler its click is bound to, or takes it from the game controller's
 * options, and clicks it only if it is pressable and reachable, so a key has no game logic of its
 * own. The list of keys is the exception: it is shown and hidden directly, with a hold on the
 * app's clock in between.
 */
#include "game/scenes/keyboard_shortcuts.h"

#include <string>

#include "engine/app/app.h"
#include "engine/platform/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_layout.h"
#include "game/quiz/game_controller.h"

namespace {

// The controls that close a panel, a message or an ad. Only the one on top can be reached, so
// their order matters only among controls that show together.
constexpr std::pair<const char*, const char*> kClosers[] = {
    {"keyboard_shortcuts", "hide_keys"},        {"sim_ads_service", "close_top"},
    {"question_report", "hide_report_panel"},   {"sound_manager", "hide_hint"},
    {"sound_manager", "hide_credit_panel"},     {"sound_manager", "hide_warning"},
    {"leaderboard_class", "hide_winners"},      {"leaderboard_class", "hide_leaderboard"},
    {"game_controller", "quit_stay_event"},     {"game_controller", "hide_get_more_panel"},
    {"game_controller", "hide_app_store_link"}, {"home_script", "show_main_panel"},
};

}  // namespace

void keyboard_shortcuts::describe(engine::field_list& f) {
  f.add("keys_panel", keys_panel);
}

void keyboard_shortcuts::register_class(engine::app& a) {
  a.classes()
      .add_component<keyboard_shortcuts>()
      .method("show_keys", &keyboard_shortcuts::show_keys)
      .method("hide_keys", &keyboard_shortcuts::hide_keys);
}

void keyboard_shortcuts::show_keys() {
  if (!keys_panel) return;
  keys_panel->set_active(true);
  keys_hold.hold(app().clock());
}

void keyboard_shortcuts::hide_keys() {
  if (keys_panel) keys_panel->set_active(false);
  keys_hold.release(app().clock());
}

// Ends the hold when the component goes while the list is still open, as hide_keys is not called
// on that path.
void keyboard_shortcuts::on_destroy() {
  keys_hold.release(app().clock());
}

bool keyboard_shortcuts::reachable(const engine::button& b) const {
  if (!b.can_click()) return false;
  const auto view = app().view_size();
  return engine::ui_layout::reachable(app().world(), b.object(), view.x, view.y);
}

bool keyboard_shortcuts::tap(const char* cls, const char* handler) {
  for (auto* o : app().world().all_objects())
    for (auto* b : o->get_components<engine::button>())
      if (b->on_click.names(cls, handler) && reachable(*b)) {
        // Returning at once keeps one key press to one click, even if several reachable buttons
        // share the handler.
        b->click();
        return true;
      }
  return false;
}

// Stops at the first closer that clicks, so one Escape closes one layer and the level is left
// alone while any closer is reachable.
bool keyboard_shortcuts::close_top_panel() {
  for (auto [cls, handler] : kClosers)
    if (tap(cls, handler)) return true;
  // Nothing to close: during a play, Escape asks whether to leave the level.
  return tap("game_controller", "quit_level_event");
}

void keyboard_shortcuts::update() {
  auto& in = app().input();
  if ((in.key_down("F1") || in.key_down("?")) && keys_panel) {
    if (keys_panel->active_self())
      hide_keys();
    else
      show_keys();
    // Other keys pressed in the same update are dropped, so they cannot act on the screen behind
    // the list.
    return;
  }
  if (in.key_down("Escape")) close_top_panel();
  if (auto* gc = app().world().find_component<game_controller>()) {
    // Index 0 answers to "1" and index 3 to "4"; reachability is tested afresh for each, after any
    // earlier click.
    for (std::size_t i = 0; i < 4; ++i) {
      auto* b = gc->opt_btn[i];
      if (b && in.key_down(std::string(1, static_cast<char>('1' + i))) && reachable(*b)) b->click();
    }
  }
  if (in.key_down("P")) tap("game_controller", "pause_game");
  if (in.key_down("H")) tap("game_controller", "hint_event");
}
