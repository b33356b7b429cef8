#pragma once

#include <filesystem>
#include <string>

namespace engine {

class app;
class sdl_platform;

// Runs an app in a desktop window: SDL events become clicks on the topmost control, typing into
// the focused input field and key names for the engine; frames are drawn by frame_renderer and
// capped at 60 a second (the software renderer does not wait for the display).
class sdl_front_end {
 public:
  struct options {
    int window_w = 0, window_h = 0;  // 0: a window of the device's shape fitted to the screen
    std::string title = "Southern Cross";
  };

  // Until the player closes the window or the app asks to quit; the process exit status.
  static int run(app& a, sdl_platform& platform, const options& o);
  // Runs `seconds` of frames without a window, then writes the screen as a PNG of the device's
  // pixel size.
  static bool screenshot_after(app& a, double seconds, const std::filesystem::path& file,
                               std::string* error);
  // Whether a display can be opened, and why not when it cannot.
  static bool display_available(std::string* why);
};

}  // namespace engine
