#include "game/shell/keyboard_shortcuts.h"

#include "engine/core/app.h"
#include "engine/platform/input_state.h"
#include "engine/ui/button.h"
#include "game/quiz/game_controller.h"
#include "game/shell/sound_manager.h"

void keyboard_shortcuts::register_class(engine::app& a) {
  a.classes().add_component<keyboard_shortcuts>("keyboard_shortcuts");
}

bool keyboard_shortcuts::tap(const char* cls, const char* handler) {
  for (auto* o : app().world().all_objects())
    for (auto* b : o->get_components<engine::button>())
      if (b->on_click.names(cls, handler) && b->can_click()) {
        b->click();
        return true;
      }
  return false;
}

bool keyboard_shortcuts::close_top_panel() {
  auto* sm = sound_manager::Instance;
  if (!sm) return false;
  // The shared panels lie over everything, the hint panel topmost.
  if (sm->hint_panel->active_in_hierarchy()) return tap("sound_manager", "hide_hint");
  if (sm->creditPanel->active_in_hierarchy()) return tap("sound_manager", "hide_credit_panel");
  if (sm->warning_panel->active_in_hierarchy()) return tap("sound_manager", "hide_warning");
  return tap("leaderboard_class", "hide_winners") || tap("leaderboard_class", "hide_leaderboard") ||
         tap("game_controller", "hide_get_more_panel") ||
         tap("game_controller", "hide_app_store_link") || tap("home_script", "show_main_panel");
}

void keyboard_shortcuts::update() {
  auto& in = app().input();
  if (in.key_down("Escape")) close_top_panel();
  auto* sm = sound_manager::Instance;
  const bool panel_up =
      sm && (sm->hint_panel->active_in_hierarchy() || sm->warning_panel->active_in_hierarchy() ||
             sm->creditPanel->active_in_hierarchy());
  if (panel_up) return;
  auto* gc = app().world().find_component<game_controller>();
  if (!gc) return;
  for (int i = 0; i < 4; ++i)
    if (in.key_down(std::string(1, static_cast<char>('1' + i))) &&
        gc->opt_btn[static_cast<std::size_t>(i)] &&
        gc->opt_btn[static_cast<std::size_t>(i)]->can_click())
      gc->opt_btn[static_cast<std::size_t>(i)]->click();
  if (in.key_down("P")) tap("game_controller", "pause_game");
  if (in.key_down("H")) tap("game_controller", "hint_event");
}
