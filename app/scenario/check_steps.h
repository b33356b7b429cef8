#pragma once

namespace scenario {

class step_kit;
class step_table;

// The checks, `expect WHAT ...`: what the scenes show, fields and returned values, the preference
// store, scenes and fades, time, the log, sounds, and what the web server and the recording
// platform received.
void add_check_steps(step_table& table, step_kit& kit);

}  // namespace scenario
