#pragma once

#include "engine/core/component.h"
#include "engine/core/time_hold.h"

#include "engine/fwd.h"

// The game's keys beside the focus's (engine::control_input): 1 to 4 pick an option, P pauses, H
// buys a hint and Escape closes the panel on top (or, during a play, asks whether to leave the
// level). A key acts exactly as a tap on the control it stands for, and only when that tap would
// reach the control: shown, pressable and not covered by a panel, a message or an ad. F1 or ?
// opens the list of the keys, in the interface's language, over whatever shows; the play stands
// still behind it.
class keyboard_shortcuts : public engine::component {
 public:
  SC_COMPONENT(keyboard_shortcuts)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  engine::game_object* keys_panel = nullptr;

  void show_keys();
  void hide_keys();

 protected:
  void update() override;
  bool wants_update() const override { return true; }

 private:
  // Whether a tap on the button's middle would reach it on the screen as it stands.
  bool reachable(const engine::button& b) const;
  // Taps the reachable control bound to class.handler; false when there is none.
  bool tap(const char* cls, const char* handler);
  bool close_top_panel();
  void on_destroy() override;

  engine::time_hold keys_hold;
};
