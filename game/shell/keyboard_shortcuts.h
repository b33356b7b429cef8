#pragma once

#include "engine/core/component.h"

namespace engine {
class app;
}

// Keyboard play as a courtesy on the desktop: 1 to 4 pick an option, P pauses, H buys a hint and
// Escape closes the panel on top. Keys act exactly as the taps they stand for.
class keyboard_shortcuts : public engine::component {
 public:
  const char* class_name() const override { return "keyboard_shortcuts"; }
  static void register_class(engine::app& a);

 protected:
  void update() override;
  bool wants_update() const override { return true; }

 private:
  // Clicks the shown control bound to class.handler; false when there is none to click.
  bool tap(const char* cls, const char* handler);
  bool close_top_panel();
};
