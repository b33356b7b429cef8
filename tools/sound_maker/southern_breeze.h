#pragma once

#include "tools/sound_maker/synth.h"

namespace sound {

// "Southern Breeze", the background track: a calm, cheerful tune in D major over pad, plucked
// chords, a soft bass and light percussion. It is made as one loop, twenty bars at 98 beats a
// minute, so the game can play it round and round under the effects.
class southern_breeze {
 public:
  static constexpr int bars = 20;
  static constexpr int beats_per_minute = 98;
  // At 98 beats a minute a sixteenth is exactly 3375 samples, so every note lands on a sample.
  static constexpr int samples_per_step = synth::rate * 15 / beats_per_minute;
  static constexpr int steps_per_bar = 16;
  static constexpr std::size_t samples = std::size_t{bars} * steps_per_bar * samples_per_step;
  // Quiet enough to sit under the effects.
  static constexpr double peak = 0.4;

  static synth make();
};

}  // namespace sound
