// build/bin/southern-cross: the game on the desktop. `--help` lists the options.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/game/data_folder_lock.h"
#include "app/game/desktop_game.h"
#include "app/game/game_options.h"
#include "app/game/install_layout.h"
#include "engine/app/app.h"
#include "engine/backends/sdl/sdl_front_end.h"
#include "game/game_install.h"
#include "game/scenes/launch_scene.h"

int main(int argc, char** argv) {
  const std::string program =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "southern-cross";
  auto layout = install_layout::find(install_layout::running_binary(argc > 0 ? argv[0] : nullptr),
                                     [](const char* name) { return std::getenv(name); });
  const auto default_data_dir = layout.data_dir;
  const auto options = game_options::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (options.help) {
    std::cout << game_options::help_text(program, default_data_dir);
    return 0;
  }
  if (!options.error.empty()) {
    std::cerr << program << ": " << options.error << "\n"
              << "Run " << program << " --help for every option.\n";
    return 2;
  }
  auto profile = engine::platform_info::profile(options.device);

  // The packaged defaults, then the player's own file, the environment and the command line.
  auto settings = engine::settings::load(layout.packaged_settings);
  settings.load_over(layout.player_settings);
  settings.apply_environment();
  for (const auto& [key, value] : options.overrides) settings.set(key, value);

  const bool headless = !options.screenshot.empty();
  if (headless) {
    // No window and no sound device are needed.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  } else if (std::string why; !engine::sdl_front_end::display_available(&why)) {
    std::cerr << program << ": no display to open a window on (" << why
              << "); to render the screen without one, use --screenshot FILE [--after SECONDS]\n";
    return 2;
  }

  if (!options.data_dir.empty()) layout.use_data_dir(options.data_dir);
  engine::app_paths paths;
  paths.data_dir = layout.data_dir;
  // One copy per data folder: two would each overwrite what the other earned.
  const data_folder_lock lock(paths.data_dir);
  if (lock.taken()) {
    std::cerr << program << ": already running on the data folder " << paths.data_dir.string()
              << " (" << lock.why() << "); close that copy first, or give this one another folder "
              << "with --data-dir\n";
    return 2;
  }
  if (!lock.held())
    std::cerr << program << ": cannot lock the data folder " << paths.data_dir.string() << " ("
              << lock.why() << "); a second copy on it would not be stopped\n";
  paths.cache_dir = layout.cache_dir;
  paths.raw_assets_dir = layout.raw_assets_dir;
  paths.asset_dirs = layout.asset_dirs;
  desktop_game game(std::move(paths), std::move(settings), *profile, options.window_w,
                    options.window_h, options.verbose);
  auto& a = game.app();
  install_game(a);
  a.world().load_scene(launch_scene::name);

  if (headless) {
    std::string error;
    if (!engine::sdl_front_end::screenshot_after(a, options.after, options.screenshot, &error)) {
      std::cerr << program << ": " << error << "\n";
      return 1;
    }
    std::cout << "wrote " << options.screenshot.string() << "\n";
    return 0;
  }
  return engine::sdl_front_end::run(a, game.platform(), game.window());
}
