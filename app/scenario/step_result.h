#pragma once

#include <string>

namespace scenario {

// The outcome of one step: passed, or failed with a reason that says what was expected and found.
struct step_result {
  bool ok = true;
  std::string reason;
  static step_result pass() { return {}; }
  static step_result fail(std::string why) { return {false, std::move(why)}; }
};

}  // namespace scenario
