#pragma once

#include <vector>

#include "tools/picture_maker/drawing_frame.h"

namespace pictures {

// The signs an animal or a place leaves on the land, and the plants and water that make a place:
// a termite mound by a hollow log, a wombat's burrow, an echidna's diggings at an ant nest, a
// creek bank with a burrow, big three-toed tracks, a breaking wave, a snow gum, fan palms, a summit
// cairn and a gum tree ringing with a call.
class art_a_land {
 public:
  static const std::vector<named_drawing>& pieces();
};

}  // namespace pictures
