#pragma once

#include <array>
#include <optional>
#include <string>

// The question list of test.txt, read line by line: blank lines count for nothing, the others
// form blocks of six (question, picture page, four options with the right one starred). The texts
// carry over from block to block, so a block without a starred option keeps the right answer of
// the block before.
class question_list {
 public:
  struct block {
    std::string question;
    std::string link;
    std::array<std::string, 4> opt;
    std::string answer;
  };

  // Takes the next line of the file (its line end removed); the block it completes, if any.
  std::optional<block> add_line(const std::string& line);

 private:
  int position_ = 0;
  block current_;
};
