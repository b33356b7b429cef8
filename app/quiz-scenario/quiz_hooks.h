#pragma once

#include "app/scenario/game_hooks.h"

// The runner's view of the game: its settings, assets, classes and scenes, and the steps that
// belong to it.
class quiz_hooks : public scenario::game_hooks {
 public:
  std::filesystem::path settings_file() const override;
  std::vector<std::filesystem::path> asset_dirs() const override;
  void install(engine::app& a) override;
  std::optional<scenario::step_result> run_step(scenario::scenario_context& ctx,
                                                const std::vector<scenario::word>& words) override;
};
