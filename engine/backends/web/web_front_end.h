#pragma once

namespace engine {

class app;
class web_platform;

// Runs an app in a browser page: the browser's animation frames drive the frames
// (emscripten_set_main_loop, never blocking), the canvas fills the page at the device's pixel
// ratio and follows rotation and resizing, taps and clicks reach the topmost control inside the
// browser's own event (so that the tab a tap opens or the share sheet is let through), a hidden
// text box brings up the phone's keyboard for input fields, and keys act as on the desktop.
// Frames whose look did not change are not copied to the canvas. Quitting starts the page again.
class web_front_end {
 public:
  // Returns at once; the page's event loop runs the app from then on. Both must live as long as
  // the page.
  static void run(app& a, web_platform& platform);
};

}  // namespace engine
