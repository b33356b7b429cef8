#pragma once

namespace scenario {

class step_kit;
class step_table;

// The acting steps: loading and launching, letting time go by, the player's taps, presses, typing
// and keys, direct calls, and writing fields, labels and the log.
void add_acting_steps(step_table& table, step_kit& kit);

}  // namespace scenario
