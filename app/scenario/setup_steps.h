#pragma once

namespace scenario {

class step_kit;
class step_table;

// The setting-up steps, before or between the acting ones: `device`, `seed`, `pref`, `config`
// and `http`.
void add_setup_steps(step_table& table, step_kit& kit);

}  // namespace scenario
