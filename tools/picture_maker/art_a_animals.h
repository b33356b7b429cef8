#pragma once

#include <vector>

#include "tools/picture_maker/drawing_frame.h"

namespace pictures {

// Animals of the places the quiz asks about, drawn in the same flat, softly shaded way: the
// dingo, a kangaroo, a saltwater crocodile afloat, reef fish with a green turtle, and the
// cassowary of the northern rainforest.
class art_a_animals {
 public:
  static const std::vector<named_drawing>& pieces();
};

}  // namespace pictures
