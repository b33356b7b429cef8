#include "app/game/desktop_game.h"

#include <filesystem>
#include <system_error>

desktop_game::desktop_game(engine::app_paths paths, engine::settings settings,
                           const engine::platform_info& device, int window_w, int window_h,
                           bool verbose) {
  std::error_code ec;
  std::filesystem::create_directories(paths.cache_dir, ec);
  window_.window_w = window_w;
  window_.window_h = window_h;
  window_.title = settings.get("game_name", window_.title);
  boot_log_.set_echo(false);  // its lines go to the app's log below
  auto platform = std::make_unique<engine::sdl_platform>(boot_log_);
  platform_ = platform.get();
  platform_->device() = device;
  app_ = std::make_unique<engine::app>(std::move(paths), std::move(settings), std::move(platform));
  // A player who started the game from a terminal hears of what went wrong, not of every step.
  app_->log().set_echo(verbose ? engine::logger::echo_level::all
                               : engine::logger::echo_level::errors);
  platform_->log_to(app_->log());
}
