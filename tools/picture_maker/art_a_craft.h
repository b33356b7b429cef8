#pragma once

#include <vector>

#include "tools/picture_maker/drawing_frame.h"

namespace pictures {

// Boats, trains and cars of the places the quiz asks about, in the drawings' flat style: a sloop
// under sail, a Bass Strait ferry, a canoe with its paddler, a Torres Strait outrigger canoe, a
// Murray paddle steamer, a transcontinental train, a four-wheel drive on the sand and a container
// port's cranes over a ship.
class art_a_craft {
 public:
  static const std::vector<named_drawing>& pieces();
};

}  // namespace pictures
