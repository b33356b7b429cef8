#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/sound_view.h"

#include "engine/fwd.h"

namespace scenario {

class scenario_context;
class step_kit;
class step_table;

// What a game adds to the runner: its settings, assets, classes and scenes, the steps and checks
// whose subjects belong to it, and what the runner's own launch and sound steps act on. The
// runner alone knows only the engine.
class game_hooks {
 public:
  virtual ~game_hooks() = default;
  // The settings file whose defaults each scenario starts from.
  virtual std::filesystem::path settings_file() const = 0;
  // Asset folders, in search order.
  virtual std::vector<std::filesystem::path> asset_dirs() const = 0;
  // Registers the classes and scenes on a fresh app.
  virtual void install(engine::app& a) = 0;
  // Adds the game's own steps and checks to the file's table, beside the runner's.
  virtual void add_steps(step_table&, step_kit&) {}
  // The scene `launch` loads, as the game binary does; nullopt when there is none.
  virtual std::optional<std::string> first_scene() const { return std::nullopt; }
  // Where the sounds play now, for the sound checks; nullopt with a reason when they cannot be
  // found.
  virtual std::optional<sound_view> sounds(engine::app&, std::string* error) {
    if (error) *error = "not available: this build has no sound support";
    return std::nullopt;
  }
  // Work of the game's own services still in flight (for `settle`).
  virtual bool busy(engine::app&) { return false; }
  // Text for a {{name}} placeholder that the game provides.
  virtual std::optional<std::string> placeholder(scenario_context&, const std::string&) {
    return std::nullopt;
  }
  // Called before the file's app goes away.
  virtual void finish(scenario_context&) {}
};

}  // namespace scenario
