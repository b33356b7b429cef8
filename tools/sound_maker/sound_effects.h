#pragma once

#include "tools/sound_maker/synth.h"

namespace sound {

// The game's sound effects, each a short recipe: the tap on a button, the chime for a right
// answer, the bonk for a wrong one and the sparkle of buying a hint. They are made friendly
// rather than loud, since players hear them dozens of times a round.
class sound_effects {
 public:
  static synth tap();
  static synth right();
  static synth wrong();
  static synth hint();
};

}  // namespace sound
