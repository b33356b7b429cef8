#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/picture_maker/dice.h"
#include "tools/picture_maker/raster.h"

namespace pictures {

// The themed backgrounds a picture can stand on, each painted in code by name: the outback, the
// red dunes of the desert, ocean, reef, beach, city, sky, night, rainforest, bush, snow,
// parchment, stadium, kitchen, parliament, map (also with the states' borders or the eastern
// ranges), river, mountains over a eucalypt valley and island; the places a question asks about
// by name: the snowy high country, any harbour town, Sydney's harbour with its bridge and sail
// roofs, a resort city's towers behind its surf beach, a southern beach under coastal heath,
// Hobart under its mountain, a river below the Top End's escarpment, the tropical coast, a wide
// bay, a cove still in the bush, a city across a river, and the low sun on the sea; and those the
// other background files add. They fill the whole picture and leave its middle calm enough for
// what stands on it.
class backgrounds {
 public:
  // The names, in alphabetical order.
  static const std::vector<std::string>& names();
  static bool contains(std::string_view name);
  // Paints the background of that name over the whole raster; false when there is none.
  static bool paint(std::string_view name, raster& c, dice& d);
};

}  // namespace pictures
