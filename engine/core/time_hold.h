#pragma once

#include "engine/core/game_clock.h"

namespace engine {

// One owner's hold on the game clock while something is open over a play (a panel the player
// takes their time with). Holding twice is holding once; a release without a hold does nothing,
// so a closing path may release whatever happened before it. Other holds and the time scale are
// left alone: game time goes on once every hold is released.
class time_hold {
 public:
  void hold(game_clock& clock) {
    if (held_) return;
    clock.hold();
    held_ = true;
  }
  void release(game_clock& clock) {
    if (!held_) return;
    clock.release();
    held_ = false;
  }
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace engine
