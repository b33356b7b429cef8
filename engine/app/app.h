#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/game_clock.h"
#include "engine/core/logger.h"
#include "engine/core/random_source.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"

namespace engine {

class preference_store;
class web_client;
class fade_loader;
class platform_services;
class resources;
class input_state;
class ui_focus;

// Where the app keeps and finds its files.
struct app_paths {
  std::filesystem::path data_dir;   // the preference store
  std::filesystem::path cache_dir;  // temporary files (the share picture)
  std::vector<std::filesystem::path>
      asset_dirs;  // packaged assets (pictures, sounds, data), in search order
  std::filesystem::path raw_assets_dir;  // raw files readable by path (authoring tools)
};

// One running app: every engine service, reached by the game through app::current() on the main
// thread. The scenario runner makes a fresh one for each file.
class app {
 public:
  app(app_paths paths, engine::settings settings, std::unique_ptr<platform_services> platform);
  ~app();
  app(const app&) = delete;
  app& operator=(const app&) = delete;

  static app& current();
  static bool exists();

  const app_paths& paths() const { return paths_; }
  engine::settings& settings() { return settings_; }
  logger& log() { return log_; }
  game_clock& clock() { return clock_; }
  random_source& random() { return random_; }
  class_registry& classes() { return classes_; }
  routine_scheduler& routines() { return routines_; }
  engine::world& world() { return *world_; }
  preference_store& prefs() { return *prefs_; }
  web_client& web() { return *web_; }
  fade_loader& fader() { return *fader_; }
  platform_services& platform() { return *platform_; }
  engine::resources& resources() { return *resources_; }
  input_state& input() { return *input_; }
  // The keyboard's focus on the controls of the screen.
  ui_focus& focus() { return *focus_; }
  const ui_focus& focus() const { return *focus_; }

  // One frame of `real_dt` seconds.
  void run_frame(double real_dt);
  bool quit_requested() const;

  // The size in pixels of the screen the game is drawn on: the window's, once a front end says so,
  // else the device's. Keys test what a tap would reach on it.
  void set_view_size(int w, int h) {
    view_w_ = w;
    view_h_ = h;
  }
  vec2 view_size() const;

 private:
  app_paths paths_;
  engine::settings settings_;
  logger log_;
  game_clock clock_;
  random_source random_;
  class_registry classes_;
  routine_scheduler routines_;
  std::unique_ptr<platform_services> platform_;
  std::unique_ptr<preference_store> prefs_;
  std::unique_ptr<web_client> web_;
  std::unique_ptr<engine::resources> resources_;
  std::unique_ptr<input_state> input_;
  std::unique_ptr<fade_loader> fader_;
  std::unique_ptr<ui_focus> focus_;
  int view_w_ = 0, view_h_ = 0;
  std::unique_ptr<engine::world> world_;  // last: its components use everything above
};

// Short forms for game code.
inline logger& log() {
  return app::current().log();
}
preference_store& prefs();
int rand_range(int a, int b);

}  // namespace engine
