#include "app/scenario/step_runner.h"

#include "app/scenario/acting_steps.h"
#include "app/scenario/check_steps.h"
#include "app/scenario/game_hooks.h"
#include "app/scenario/setup_steps.h"

namespace scenario {

step_runner::step_runner(scenario_context& ctx) : kit_(ctx) {
  add_setup_steps(table_, kit_);
  add_acting_steps(table_, kit_);
  add_check_steps(table_, kit_);
  ctx.hooks().add_steps(table_, kit_);
}

}  // namespace scenario
