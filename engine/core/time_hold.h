#pragma once

#include "engine/core/game_clock.h"

namespace engine {

// Stands the game clock still while something is open over a play (a panel the player takes
// their time with) and gives it back the pace it had. Holding twice is holding once; a release
// without a hold does nothing, so a closing path may release whatever happened before it.
class time_hold {
 public:
  void hold(game_clock& clock) {
    if (held_) return;
    before_ = clock.time_scale();
    clock.set_time_scale(0);
    held_ = true;
  }
  void release(game_clock& clock) {
    if (!held_) return;
    clock.set_time_scale(before_);
    held_ = false;
  }
  // Forgets the hold without touching the clock (its owner has set the pace itself).
  void drop() { held_ = false; }
  bool held() const { return held_; }

 private:
  bool held_ = false;
  float before_ = 1;
};

}  // namespace engine
