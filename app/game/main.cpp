// build/bin/southern-cross: the game on the desktop.
//   --device PROFILE        android-phone, android-tablet, iphone, ipad or desktop (the default)
//   --window WxH            the window's size (default: the device's shape, fitted to the screen)
//   --screenshot FILE --after SECONDS
//                           run headless for that long, save the screen as a PNG and exit
//   --data-dir DIR          where the progress is kept (default: ~/.local/share/southern-cross)
//   --set key=value         override a setting of assets/settings.ini
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_front_end.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/core/app.h"
#include "game/game_install.h"
#include "game/shell/launch_scene.h"

namespace {

std::filesystem::path env_dir(const char* var, const char* fallback_under_home) {
  if (const char* v = std::getenv(var); v && *v) return std::filesystem::path(v) / "southern-cross";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / fallback_under_home /
         "southern-cross";
}

std::filesystem::path env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

int usage(const char* why) {
  std::cerr << "southern-cross: " << why << "\n"
            << "usage: southern-cross [--device PROFILE] [--window WxH] [--screenshot FILE --after "
               "SECONDS]\n"
            << "                      [--data-dir DIR] [--set key=value]...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto settings =
      engine::settings::load(env_or("SOUTHERN_CROSS_SETTINGS", SC_SOURCE_ASSETS "/settings.ini"));
  settings.apply_environment();
  std::string error;
  if (!settings.apply_command_line(args, &error)) return usage(error.c_str());

  std::string device = "desktop";
  engine::sdl_front_end::options window;
  std::filesystem::path screenshot, data_dir = env_dir("XDG_DATA_HOME", ".local/share");
  double after = -1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--device" && has_value) {
      device = args[++i];
    } else if (a == "--window" && has_value) {
      if (std::sscanf(args[++i].c_str(), "%dx%d", &window.window_w, &window.window_h) != 2 ||
          window.window_w < 100 || window.window_h < 100)
        return usage("--window needs WxH, for example 540x960");
    } else if (a == "--screenshot" && has_value) {
      screenshot = args[++i];
    } else if (a == "--after" && has_value) {
      after = std::atof(args[++i].c_str());
    } else if (a == "--data-dir" && has_value) {
      data_dir = args[++i];
    } else if (a == "--help" || a == "-h") {
      usage("the desktop quiz about Australia");
      return 0;
    } else {
      return usage(("unknown argument " + a).c_str());
    }
  }
  auto profile = engine::platform_info::profile(device);
  if (!profile) return usage(("unknown device " + device).c_str());
  if (!screenshot.empty() && after < 0) after = 2;

  if (!screenshot.empty()) {
    // Headless: no window and no sound device are needed.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  } else {
    std::string why;
    if (!engine::sdl_front_end::display_available(&why)) {
      std::cerr << "southern-cross: no display to open a window on (" << why << ").\n"
                << "Run it on a desktop, or render the screen headless with --screenshot FILE "
                   "--after SECONDS.\n";
      return 1;
    }
  }

  engine::app_paths paths;
  paths.data_dir = data_dir;
  paths.cache_dir = env_dir("XDG_CACHE_HOME", ".cache");
  paths.raw_assets_dir = env_or("SOUTHERN_CROSS_RAW_ASSETS", SC_SOURCE_ASSETS "/raw");
  paths.asset_dirs = {env_or("SOUTHERN_CROSS_BUILD_ASSETS", SC_BUILD_ASSETS),
                      env_or("SOUTHERN_CROSS_ASSETS", SC_SOURCE_ASSETS)};
  std::error_code ec;
  std::filesystem::create_directories(paths.cache_dir, ec);
  engine::logger boot_log;
  boot_log.set_echo(false);  // its lines go to the app's log below
  auto platform_owner = std::make_unique<engine::sdl_platform>(boot_log);
  auto* platform = platform_owner.get();
  platform->device() = *profile;
  engine::app a(paths, std::move(settings), std::move(platform_owner));
  for (auto& l : boot_log.lines()) a.log().info(l.text);
  install_game(a);
  a.world().load_scene(launch_scene::name);

  if (!screenshot.empty()) {
    if (!engine::sdl_front_end::screenshot_after(a, after, screenshot, &error)) {
      std::cerr << "southern-cross: " << error << "\n";
      return 1;
    }
    std::cout << "wrote " << screenshot.string() << "\n";
    return 0;
  }
  return engine::sdl_front_end::run(a, *platform, window);
}
