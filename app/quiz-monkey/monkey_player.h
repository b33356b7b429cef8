#pragma once

#include <string>
#include <vector>

#include "engine/fwd.h"

class monkey_dice;

// A careless player between two frames: taps whatever control the screen offers (or a spot with
// none), types odd texts, picks dropdown entries, presses keys, watches or skips the ads, and
// waits. Every input goes through the same paths as the desktop window's clicks and keys, so it
// can only do what a real player could.
class monkey_player {
 public:
  // What one move did, for the trace, and how many frames run before the next one (0: the next
  // move comes in the same gap between frames, as a quick double tap does).
  struct move {
    std::string what;
    int frames = 1;
  };

  monkey_player(engine::app& a, monkey_dice& dice) : app_(a), dice_(dice) {}

  move next();
  // The handlers ("class.handler") of the buttons tapped since the last call.
  std::vector<std::string> take_tapped();

 private:
  // The controls a tap at their middle reaches now, in reading order.
  std::vector<engine::game_object*> reachable_controls() const;
  // A click on the control, as the window and the page give one.
  std::string click(engine::game_object& control);
  move tap_control();
  // A player who knows the answer: taps the shown option that holds it, when a question is up.
  move answer_right();
  move tap_anywhere();
  move type_text();
  move pick_entry();
  move press_key();
  move answer_ad();
  move wait();
  engine::input_field* focused_field() const;

  engine::app& app_;
  monkey_dice& dice_;
  std::vector<std::string> tapped_;
};
