#pragma once

#include <vector>

#include "app/scenario/scenario_context.h"
#include "app/scenario/scenario_words.h"
#include "app/scenario/step_kit.h"
#include "app/scenario/step_result.h"
#include "app/scenario/step_table.h"

namespace scenario {

// Carries out the steps of one scenario file against its context: the runner's setting-up steps,
// acting steps and checks, and the ones the game's hooks add.
class step_runner {
 public:
  explicit step_runner(scenario_context& ctx);
  // The steps hold on to the kit: the runner stays where it was made.
  step_runner(const step_runner&) = delete;
  step_runner& operator=(const step_runner&) = delete;

  // One step, already split into words (placeholders expanded).
  step_result run(const std::vector<word>& words) const { return table_.run(words); }

 private:
  step_kit kit_;
  step_table table_;
};

}  // namespace scenario
