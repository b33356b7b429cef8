#include "tools/authoring/question_list.h"

#include <algorithm>

#include "tools/authoring/readfile.h"

std::optional<question_list::block> question_list::add_line(const std::string& line) {
  if (readfile::is_empty_line(line)) return std::nullopt;
  if (position_ == 0) {
    current_.question = readfile::parse_question_string(line);
  } else if (position_ == 1) {
    current_.link = readfile::extract_link(line);
  } else {
    std::string& opt = current_.opt[static_cast<std::size_t>(position_ - 2)];
    opt = line;
    if (line[0] == '*') {
      std::erase(opt, '*');
      current_.answer = opt;
    }
  }
  if (++position_ < 6) return std::nullopt;
  position_ = 0;
  return current_;
}
