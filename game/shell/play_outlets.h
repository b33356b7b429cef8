#pragma once

#include "engine/core/component.h"
#include "engine/core/sink.h"

namespace engine {
class world;
}

// Where a play's outcomes go and where the rewards reach a play, without either side naming the
// other: the play publishes the player's right-answer total after each result, and the leaderboard
// listens; a watched video publishes extra time or coins, and the play on screen listens. Kept on
// an object of its own for as long as the app runs; listeners connect as they wake and are dropped
// as they go.
class play_outlets : public engine::component {
 public:
  SC_COMPONENT(play_outlets)
  static void register_class(engine::app& a);
  // The app's outlets, made on first use.
  static play_outlets& of(engine::world& w);

  // The player's right-answer total, as a value, after each result of a play.
  engine::sink<int> scores;
  // A rewarded video for extra time was watched: the timed-out play goes on.
  engine::sink<> extra_time;
  // The coins changed while a play may be on (its hint may be affordable now).
  engine::sink<> coins_changed;
};
