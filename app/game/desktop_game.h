#pragma once

#include <memory>

#include "engine/app/app.h"
#include "engine/backends/sdl/sdl_front_end.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/core/logger.h"
#include "engine/platform/platform_info.h"

// The game's app on the desktop, set up as build/bin/southern-cross runs it: the SDL platform
// posing as `device`, the app over it with its folders (the cache made), the platform's log lines
// moved into the app's log, and the window's options with the game's name as its title. The
// benchmark launches the same set-up, so what it measures is what a player starts. The caller
// installs the game and loads its first scene.
class desktop_game {
 public:
  // `verbose`: every line of the log reaches the terminal, not only the error lines.
  desktop_game(engine::app_paths paths, engine::settings settings,
               const engine::platform_info& device, int window_w, int window_h,
               bool verbose = false);

  engine::app& app() { return *app_; }
  engine::sdl_platform& platform() { return *platform_; }
  engine::sdl_front_end::options& window() { return window_; }

 private:
  // The platform's lines before the app exists; they go to the app's log from then on.
  engine::logger boot_log_;
  engine::sdl_platform* platform_ = nullptr;  // owned by the app
  std::unique_ptr<engine::app> app_;
  engine::sdl_front_end::options window_;
};
