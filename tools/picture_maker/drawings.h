#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/picture_maker/dice.h"
#include "tools/picture_maker/picture_description.h"
#include "tools/picture_maker/raster.h"

namespace pictures {

// The Australian things no emoji shows truly, drawn in code in the backgrounds' own flat, softly
// shaded style: Uluru, Kata Tjuta, the Bungle Bungle domes, the Three Sisters, the Twelve
// Apostles, the steel arch bridge, a
// cantilever bridge, the Opera House sails, the emu, the koala, the Tasmanian devil,
// the quokka, the black swan, golden wattle, the waratah, the boab, the coat of arms, polymer
// notes, lamingtons, a pavlova, Anzac biscuits, a tall ship, the Ashes urn, a bushranger's helmet,
// fireworks, a lake's water jet, a salt lake, surfboards and a flag against the low sun; and
// beside them the animals, boats and trains, marks on the land and made things that the other
// drawing files keep. Each stands on the point its placement gives, as tall as its size.
class drawings {
 public:
  // The names, in alphabetical order.
  static const std::vector<std::string>& names();
  static bool contains(std::string_view kind);
  // Draws it onto the raster; false when there is no drawing of that kind.
  static bool draw(const drawing& what, raster& c, dice& d);
};

}  // namespace pictures
