#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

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
  // The whole of a file, in one read (a stream copied into a string went a character at a time:
  // a phone took longer over a question bank than over its parse). False when it cannot be read.
  static bool read_file(const std::filesystem::path& file, std::string& out) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);  // none for a folder
    std::ifstream in(file, std::ios::binary);
    if (error || !in) return false;
    out.resize(static_cast<std::size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
  }
  // s with every space (U+0020) removed, as the answer check compares texts.
  static std::string without_spaces(std::string s) {
    std::erase(s, ' ');
    return s;
  }
};

}  // namespace engine
