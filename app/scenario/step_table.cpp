#include "app/scenario/step_table.h"

#include <stdexcept>

namespace scenario {

namespace {
void add_to(std::map<std::string, step_table::handler>& table, const std::string& name,
            step_table::handler h, const char* kind) {
  // Two handlers for one name would leave it to the order of registration which one runs.
  if (!table.emplace(name, std::move(h)).second)
    throw std::invalid_argument(std::string("the ") + kind + " " + name + " is added twice");
}
}  // namespace

void step_table::add_step(const std::string& name, handler h) {
  if (name == "expect") throw std::invalid_argument("expect is the word of the checks");
  add_to(steps_, name, std::move(h), "step");
}

void step_table::add_check(const std::string& name, handler h) {
  add_to(checks_, name, std::move(h), "check expect");
}

step_result step_table::run(const std::vector<word>& words) const {
  if (words.empty()) return step_result::pass();
  if (words[0].text == "expect") {
    if (words.size() < 2) return step_result::fail("expected: expect WHAT ...");
    auto it = checks_.find(words[1].text);
    if (it == checks_.end()) return step_result::fail("unknown check expect " + words[1].text);
    return it->second(words);
  }
  auto it = steps_.find(words[0].text);
  if (it == steps_.end()) return step_result::fail("unknown step " + words[0].text);
  return it->second(words);
}

}  // namespace scenario
