#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/picture_maker/dice.h"
#include "tools/picture_maker/picture_description.h"
#include "tools/picture_maker/raster.h"

namespace pictures {

// The second set of our own drawings, for the questions on sport, voting, food, music and the
// nation's history: racehorses, a saddled horse, football goals and balls, cricket stumps and
// bats, a tennis racquet, a runner, polling booths and ballot boxes, coins, a billy on the fire,
// a crocodile, a poppy wreath, a guitar, a lighthouse, a stockade, an easel and more. Each
// stands on the point its placement gives, as tall as its size; `drawings` draws them by name
// beside its own.
class art_b_drawings {
 public:
  // The names, in alphabetical order.
  static const std::vector<std::string>& names();
  static bool contains(std::string_view kind);
  // Draws it onto the raster; false when there is no drawing of that kind.
  static bool draw(const drawing& what, raster& c, dice& d);
};

}  // namespace pictures
