#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/fwd.h"

// Plays the game's levels in a row as a player who knows every answer: from home it starts level
// 1, closes the hint panels, the level notices and the ads as they come, picks the right option a
// moment after each question shows, takes Next Level after each win and goes home after the last.
// It moves only between frames and through the handlers a tap reaches, so the window and the
// headless path play the same game.
class level_player {
 public:
  level_player(engine::app& a, int levels);

  // The player's next move, if one is due; `now` is real time in seconds.
  void after_frame(double now);

  // Called once as each level's result shows: the level and whether it was won.
  std::function<void(int level, bool won)> on_level_end;

  int levels_played() const { return played_; }
  // Home again after the last level.
  bool done() const { return done_; }
  // A question play on screen: no fade, no ad, no result, no panel holding the clock.
  bool in_level() const;
  // The question on screen (1 for the first), 0 when there is no play.
  int question() const;
  // A new play's first frame: set by the frame that built the game scene, cleared by the next.
  bool scene_built() const { return built_; }

 private:
  std::string state_now();
  void act(const std::string& state);
  engine::app& app_;
  int levels_;
  int played_ = 0;
  bool done_ = false;
  bool built_ = false;
  std::uint64_t play_id_ = 0;  // the game controller of the play on screen
  std::string state_;
  double seen_at_ = 0;
};
