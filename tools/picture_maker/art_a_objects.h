#pragma once

#include <vector>

#include "tools/picture_maker/drawing_frame.h"

namespace pictures {

// Made things that tell of a place or an event: the capital's star and a pin on a map, a map's
// scale bar and a navigator's dividers, a surveyed town plan within its parklands, an opening
// ribbon being cut, chocolate eggs in foil, a botanist's flower press, the surf lifesavers' flags
// and a surveyor's tape.
class art_a_objects {
 public:
  static const std::vector<named_drawing>& pieces();
};

}  // namespace pictures
