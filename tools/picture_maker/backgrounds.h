#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/picture_maker/dice.h"
#include "tools/picture_maker/raster.h"

namespace pictures {

// The twenty themed backgrounds a picture can stand on, each painted in code by name: the
// outback, desert, ocean, reef, beach, city, harbour, sky, night, rainforest, bush, snow,
// parchment, stadium, kitchen, parliament, map, river, mountain and island. They fill the whole
// picture and leave its middle calm enough for the emoji laid over it.
class backgrounds {
 public:
  // The names, in alphabetical order.
  static const std::vector<std::string>& names();
  static bool contains(std::string_view name);
  // Paints the background of that name over the whole raster; false when there is none.
  static bool paint(std::string_view name, raster& c, dice& d);
};

}  // namespace pictures
