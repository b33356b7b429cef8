#pragma once

#include "engine/fwd.h"

// The player's text size: every text one step larger than laid out when the preference store holds
// 1 under "large_text". Each scene applies the stored choice as it is built, and the home menu's
// toggle changes it on the spot.
class text_size {
 public:
  // How much larger every text is drawn with large text on: one step of the type scale.
  static constexpr float large_step = 1.25f;

  static bool stored_large();
  // Stores the choice and draws every text at its size from the next frame on.
  static void store(engine::world& w, bool large);
  // Draws every text at the stored size.
  static void apply(engine::world& w);
};
