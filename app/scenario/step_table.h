#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/scenario/scenario_words.h"
#include "app/scenario/step_result.h"

namespace scenario {

// The steps a scenario file can use, found by their first word, and the checks of `expect`,
// found by their second. The runner adds the steps that need only the engine; a game's hooks add
// the ones that know its classes. A name is taken once: adding it again is refused.
class step_table {
 public:
  using handler = std::function<step_result(const std::vector<word>&)>;

  // A step by its first word, e.g. "tap"; the handler sees every word of the step.
  void add_step(const std::string& name, handler h);
  // A check by its word after `expect`, e.g. "text" for `expect text REF "TEXT"`.
  void add_check(const std::string& name, handler h);

  bool has_step(const std::string& name) const { return steps_.count(name) > 0; }
  bool has_check(const std::string& name) const { return checks_.count(name) > 0; }

  // Runs the step the words name; an unknown step or check fails with its name.
  step_result run(const std::vector<word>& words) const;

 private:
  std::map<std::string, handler> steps_;
  std::map<std::string, handler> checks_;
};

}  // namespace scenario
