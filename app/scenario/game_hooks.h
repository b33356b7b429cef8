#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/scenario_words.h"
#include "app/scenario/step_result.h"

namespace engine {
class app;
}

namespace scenario {

class scenario_context;

// What the game adds to the runner: its classes and scenes, and the steps whose subjects belong
// to it (launch, answer, ads, scoreboard, screenshot). The runner alone knows only the engine.
class game_hooks {
 public:
  virtual ~game_hooks() = default;
  // The settings file whose defaults each scenario starts from.
  virtual std::filesystem::path settings_file() const = 0;
  // Asset folders, in search order.
  virtual std::vector<std::filesystem::path> asset_dirs() const = 0;
  // Registers the classes and scenes on a fresh app.
  virtual void install(engine::app& a) = 0;
  // Runs a step the game knows; nullopt for steps it leaves to the runner.
  virtual std::optional<step_result> run_step(scenario_context& ctx,
                                              const std::vector<word>& words) = 0;
  // Work of the game's own services still in flight (for `settle`).
  virtual bool busy(engine::app&) { return false; }
  // Text for a {{name}} placeholder the game provides (for example {{scoreboard}}).
  virtual std::optional<std::string> placeholder(scenario_context&, const std::string&) {
    return std::nullopt;
  }
  // Called before the file's app goes away.
  virtual void finish(scenario_context&) {}
};

}  // namespace scenario
