#pragma once

#include <string>

#include "engine/platform/platform_info.h"

namespace engine {

// The device a browser page runs on, from what the page can read: iOS or Android by the user
// agent (an iPad that calls itself a Mac by its touch points), phone or tablet by the screen's
// size and density, and any other browser as the desktop. The figures are those a phone would
// report: pixels in portrait and 160 dots per inch for each CSS pixel of density.
class browser_device {
 public:
  struct facts {
    std::string user_agent;
    int max_touch_points = 0;
    float screen_w = 0, screen_h = 0;  // CSS pixels
    float pixel_ratio = 1;
  };

  static platform_info classify(const facts& f);
  // A tablet's screen by the game's own rule: a diagonal of 6.5 inches or more, and 800 pixels or
  // more on its longest side.
  static bool tablet_sized(const facts& f);
  // The canvas's size in device pixels for a CSS size; at least 1 x 1.
  static void canvas_pixels(float css_w, float css_h, float pixel_ratio, int& w, int& h);
};

}  // namespace engine
