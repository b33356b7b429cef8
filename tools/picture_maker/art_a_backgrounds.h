#pragma once

#include <vector>

#include "tools/picture_maker/dice.h"
#include "tools/picture_maker/raster.h"

namespace pictures {

// Backgrounds of places that none of the others shows truly: the treeless Nullarbor with the
// transcontinental line running straight across it, a tropical coast as a cyclone comes ashore,
// palms bent and rain driving across the surf, and a northern tidal river's mud flats between
// the mangroves.
class art_a_backgrounds {
 public:
  using painter = void (*)(raster&, dice&);
  struct named_background {
    const char* name;
    painter paint;
  };
  static const std::vector<named_background>& scenes();
};

}  // namespace pictures
