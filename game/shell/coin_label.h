#pragma once

#include "engine/fwd.h"

// The coin label: the rich-text label on the object tagged "coin_txt", the coin sprite above the
// balance. Home, game and reward code all write it the same way.
class coin_label {
 public:
  // Shows `coins`; a scene without the label is left alone.
  static void show(engine::world& w, int coins);
};
