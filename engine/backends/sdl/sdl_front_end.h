#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class app;
class sdl_platform;

// Runs an app in a desktop window: SDL events become clicks on the topmost control, typing into
// the focused input field and key names for the engine; frames are drawn by frame_renderer and
// capped at 60 a second (the software renderer does not wait for the display).
class sdl_front_end {
 public:
  // One frame of the window loop.
  struct frame_report {
    double work_ms = 0;      // events, the app's frame, drawing and presenting
    bool presented = false;  // the picture changed and went to the screen
  };
  struct options {
    int window_w = 0, window_h = 0;  // 0: a window of the device's shape fitted to the screen
    std::string title = "Southern Cross";
    // Called after each frame, before the wait for the next one: what that frame cost. The
    // benchmark plays through it; the game leaves it empty.
    std::function<void(const frame_report&)> after_frame;
  };
  // The smallest window the phone layouts stay readable in; the window cannot be made smaller.
  static constexpr int min_window_w = 320, min_window_h = 480;

  // Until the player closes the window or the app asks to quit; the process exit status.
  static int run(app& a, sdl_platform& platform, const options& o);
  // Runs `seconds` of frames without a window, then writes the screen as a PNG of the device's
  // pixel size.
  static bool screenshot_after(app& a, double seconds, const std::filesystem::path& file,
                               std::string* error);
  // Whether a window on it would be seen, and why not when it would not: SDL's offscreen and
  // dummy video drivers start without any screen.
  static bool display_available(std::string* why);
};

}  // namespace engine
