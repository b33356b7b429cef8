// Scenario files as the runner reads them: every line split into words and each word read as a
// literal, the words written back and split again to the same words, and the text read as a
// cases file, whose rows then fill every line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario/case_table.h"
#include "app/scenario/scenario_words.h"

namespace {
bool same(const std::vector<scenario::word>& a, const std::vector<scenario::word>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].text != b[i].text || a[i].quoted != b[i].quoted) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (const auto& line : lines) {
    std::string error;
    const auto words = scenario::split_words(line, &error);
    if (!words) {
      if (error.empty()) std::abort();  // a refusal always says why
      continue;
    }
    for (const auto& w : *words) {
      scenario::literal_of(w);
      scenario::number_of(w);
      scenario::int_of(w);
      scenario::bool_of(w);
      if (w.text.empty() && !w.quoted) std::abort();  // a bare word has at least one character
    }
    // What a failure line shows must read back as the same step.
    const auto again = scenario::split_words(scenario::join_words(*words), &error);
    if (!again || !same(*words, *again)) std::abort();
  }
  scenario::table_error error;
  if (auto table = scenario::case_table::parse(text, "fuzz.cases", &error)) {
    table->check(lines, "fuzz.scenario");
    for (const auto& row : table->rows()) {
      if (row.cells.size() != table->placeholders().size()) std::abort();
      for (const auto& line : lines) table->fill(line, row);
    }
  } else if (error.reason.empty() || error.file != "fuzz.cases") {
    std::abort();  // a refused table names the file and the reason
  }
  return 0;
}
