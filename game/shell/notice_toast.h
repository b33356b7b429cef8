#pragma once

#include <string>

#include "engine/core/component.h"

#include "engine/fwd.h"

// A short notice that goes away by itself: one line on a pill near the bottom of the screen, above
// every panel, for two seconds; taps go through it. A new notice replaces the one showing and has
// its own two seconds. The shell carries one, so every scene can tell the player what just
// happened.
class notice_toast : public engine::component {
 public:
  SC_COMPONENT(notice_toast)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  engine::text_label* label = nullptr;
  // How long a notice stays, in real seconds (a held game clock must not keep it up).
  double seconds = 2;

  void show(std::string text);
  // The same for a longer notice, which stays `for_seconds`.
  void show_for(std::string text, double for_seconds);

  // The toast object, hidden, under `parent`.
  static notice_toast& build(engine::ui_builder& ui, engine::game_object* parent);
  // Shows `text` on the toast of the loaded scenes (for its usual seconds unless `for_seconds` is
  // given); without one the notice is only logged.
  static void show_in(engine::world& w, std::string text, double for_seconds = 0);

 private:
  engine::routine hide_after(double deadline);
};
