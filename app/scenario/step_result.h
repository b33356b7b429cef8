#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/scenario/scenario_words.h"

namespace scenario {

// The outcome of one step: passed, or failed with a reason that says what was expected and found.
struct step_result {
  bool ok = true;
  std::string reason;
  static step_result pass() { return {}; }
  static step_result fail(std::string why) { return {false, std::move(why)}; }
};

// Passes when the step has exactly n words; otherwise fails, showing the form it should have.
inline step_result need_words(const std::vector<word>& words, std::size_t n, const char* form) {
  if (words.size() != n) return step_result::fail(std::string("expected: ") + form);
  return step_result::pass();
}

}  // namespace scenario
