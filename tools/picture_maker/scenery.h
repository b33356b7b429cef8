#pragma once

#include <vector>

#include "tools/picture_maker/dice.h"
#include "tools/picture_maker/picture_description.h"
#include "tools/picture_maker/raster.h"

namespace pictures {

// The pieces the backgrounds are built from: a sun with its halo, clouds, gum trees, palms and
// pines, wave crests, sailing boats, a city's skyline with its lit windows, tufts of grass and the
// line of a ridge. Each is drawn in its own colours at a given place and size; the dice vary the
// details, so no two trees are quite alike.
class scenery {
 public:
  // One building of a skyline: its left and right edges and its roof.
  struct tower {
    float x0, x1, top;
  };

  static void sun(raster& c, float x, float y, float r, rgb core, rgb halo);
  static void cloud(raster& c, float x, float y, float s, float opacity, rgb colour = white,
                    rgb shade = hex(0xC9D8E6));
  static void gum_tree(raster& c, dice& d, float x, float ground, float height, rgb bark,
                       rgb leaf_dark, rgb leaf_light);
  static void palm(raster& c, float x, float ground, float height, float lean, rgb trunk, rgb leaf,
                   bool coconuts = true);
  static void pine(raster& c, float x, float ground, float height, rgb colour, float snow);
  // Rows of little wave crests, closer together toward the horizon.
  static void wave_lines(raster& c, dice& d, float y0, float y1, int count, rgb colour,
                         float opacity);
  static void sailboat(raster& c, float x, float y, float s, rgb hull, rgb sail);
  static std::vector<tower> skyline(raster& c, dice& d, float base, float lo, float hi, float min_w,
                                    float max_w, rgb colour);
  static void windows(raster& c, dice& d, const std::vector<tower>& towers, float base, rgb colour,
                      float chance, float opacity);
  static void grass_tufts(raster& c, dice& d, float y0, float y1, int count, rgb colour,
                          float opacity);

  // A line of ridges across the picture, closed along `bottom`; `height(x)` is its top at x.
  template <typename Height>
  static std::vector<point> ridge(float bottom, Height&& height, float step = 6) {
    std::vector<point> pts;
    pts.push_back({-2, bottom});
    for (float x = -2; x <= static_cast<float>(picture_width) + 8; x += step)
      pts.push_back({x, height(x)});
    pts.push_back({static_cast<float>(picture_width) + 8, bottom});
    return pts;
  }
};

}  // namespace pictures
