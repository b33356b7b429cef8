#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace scenario {

// One word of a step: its text after unquoting, and whether it was quoted (a quoted "3" is a
// text, a bare 3 a number).
struct word {
  std::string text;
  bool quoted = false;
};

// Splits a step into words; nullopt with a reason for an unterminated quote or a bad escape.
std::optional<std::vector<word>> split_words(const std::string& line, std::string* error);

// A bare word as a number or boolean; nullopt when it is neither.
std::optional<engine::value> literal_of(const word& w);

// A bare word as a number (whole or not), a whole number, or a boolean; nullopt otherwise.
std::optional<double> number_of(const word& w);
std::optional<int> int_of(const word& w);
std::optional<bool> bool_of(const word& w);

// The step as written, for failure lines.
std::string join_words(const std::vector<word>& words);

// A text as a scenario would quote it, for reasons: "a \"b\"\nc".
std::string in_quotes(const std::string& text);

}  // namespace scenario
