#pragma once

#include <memory>

#include "app/scenario/game_hooks.h"
#include "app/scenario/scenario_words.h"
#include "app/scenario/step_result.h"

class scoreboard_server;

// The runner's view of the game: its settings, assets, classes and scenes, and the steps that
// belong to it.
class quiz_hooks : public scenario::game_hooks {
 public:
  std::filesystem::path settings_file() const override;
  std::vector<std::filesystem::path> asset_dirs() const override;
  void install(engine::app& a) override;
  void add_steps(scenario::step_table& table, scenario::step_kit& kit) override;
  std::optional<std::string> first_scene() const override;
  std::optional<scenario::sound_view> sounds(engine::app& a, std::string* error) override;
  bool busy(engine::app& a) override;
  std::optional<std::string> placeholder(scenario::scenario_context& ctx,
                                         const std::string& name) override;
  void finish(scenario::scenario_context& ctx) override;
  quiz_hooks();
  ~quiz_hooks() override;

 private:
  scenario::step_result scoreboard_step(scenario::scenario_context& ctx,
                                        const std::vector<scenario::word>& w);
  scenario::step_result expect_scoreboard(const std::vector<scenario::word>& w);
  // `expect scoreboard reports ...` / `report-text ...`: what the server keeps of the reports.
  scenario::step_result expect_reports(const std::vector<scenario::word>& w);
  // The scoreboard server of the running file, when it started one.
  std::unique_ptr<scoreboard_server> scoreboard_;
};
