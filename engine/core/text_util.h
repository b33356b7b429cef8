#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Small text helpers shared by the game, its tools and its tests.
class text_util {
 public:
  // The number of characters (UTF-8 code points) in s.
  static std::size_t utf8_length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
      if ((c & 0xC0) != 0x80) ++n;
    return n;
  }
  // s with every space (U+0020) removed, as the answer check compares texts.
  static std::string without_spaces(std::string s) {
    std::erase(s, ' ');
    return s;
  }
};

}  // namespace engine
