#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/picture_maker/dice.h"
#include "tools/picture_maker/raster.h"

namespace pictures {

// The places the sport and voting questions need that the first backgrounds lack: a racecourse
// with its grandstand and roses along the rail, a Test cricket ground by day, a grass tennis
// court, an athletics track, a school hall set up for voting, a concert stage under its lights and
// a living room of the 1980s.
// `backgrounds` paints them by name beside its own.
class art_b_backgrounds {
 public:
  // The names, in alphabetical order.
  static const std::vector<std::string>& names();
  static bool contains(std::string_view name);
  // Paints the background of that name over the whole raster; false when there is none.
  static bool paint(std::string_view name, raster& c, dice& d);
};

}  // namespace pictures
