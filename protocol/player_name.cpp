#include "protocol/player_name.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace protocol {

namespace {

// A pattern compiled once; matched from any thread, each match with data of its own.
class pattern {
 public:
  explicit pattern(const char* text) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text), PCRE2_ZERO_TERMINATED,
                          PCRE2_UTF | PCRE2_UCP, &code, &offset, nullptr);
  }
  ~pattern() { pcre2_code_free(code_); }
  pattern(const pattern&) = delete;
  pattern& operator=(const pattern&) = delete;
  // 1 found, 0 not found, -1 the text is not UTF-8 (or the pattern did not compile).
  int find(const std::string& text) const {
    if (!code_) return -1;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> m(
        pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
    const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                               m.get(), nullptr);
    if (rc >= 0) return 1;
    return rc == PCRE2_ERROR_NOMATCH ? 0 : -1;
  }

 private:
  pcre2_code* code_ = nullptr;
};

bool is_space_byte_run(const std::string& s, std::size_t at, std::size_t* length) {
  // ASCII space and tab, and U+00A0 (C2 A0), U+3000 (E3 80 80), U+2000..U+200A (E2 80 80..8A).
  const auto u = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s[at] == ' ' || s[at] == '\t') return *length = 1, true;
  if (at + 1 < s.size() && u(at) == 0xC2 && u(at + 1) == 0xA0) return *length = 2, true;
  if (at + 2 < s.size() && u(at) == 0xE3 && u(at + 1) == 0x80 && u(at + 2) == 0x80)
    return *length = 3, true;
  if (at + 2 < s.size() && u(at) == 0xE2 && u(at + 1) == 0x80 && u(at + 2) >= 0x80 &&
      u(at + 2) <= 0x8A)
    return *length = 3, true;
  return false;
}

}  // namespace

std::string player_name::trimmed(const std::string& name) {
  std::size_t from = 0, n = 0;
  while (from < name.size() && is_space_byte_run(name, from, &n)) from += n;
  std::size_t to = name.size();
  for (;;) {
    // The last space before `to`, if the text ends with one.
    std::size_t start = to;
    for (std::size_t back = 1; back <= 3 && back <= to - from; ++back)
      if (is_space_byte_run(name, to - back, &n) && n == back) start = to - back;
    if (start == to) break;
    to = start;
  }
  return name.substr(from, to - from);
}

player_name::problem player_name::check(const std::string& raw) {
  static const pattern invisible(
      "(?![\\x{200C}\\x{200D}])[\\p{Cc}\\p{Cf}\\p{Zl}\\p{Zp}\\p{Co}\\p{Cs}\\x{0}]");
  static const pattern latin("\\p{Latin}"), greek("\\p{Greek}"), cyrillic("\\p{Cyrillic}");
  const std::string name = trimmed(raw);
  if (name.empty()) return problem::empty;
  // Four bytes a character at most: a longer text cannot be a short name.
  if (name.size() > max_characters * 4) return problem::too_long;
  const int hidden = invisible.find(name);
  if (hidden < 0) return problem::not_utf8;
  if (hidden > 0 || name.find('\0') != std::string::npos) return problem::invisible;
  std::size_t characters = 0;
  for (const char c : name) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (characters > max_characters) return problem::too_long;
  if (latin.find(name) + greek.find(name) + cyrillic.find(name) > 1) return problem::mixed_scripts;
  return problem::none;
}

const char* player_name::reason(problem p) {
  switch (p) {
    case problem::none:
      return "";
    case problem::empty:
      return "the name is empty";
    case problem::too_long:
      return "the name is too long";
    case problem::not_utf8:
      return "the name is not UTF-8";
    case problem::invisible:
      return "the name holds a control character";
    case problem::mixed_scripts:
      return "the name mixes Latin, Greek or Cyrillic letters";
  }
  return "the name cannot be used";
}

}  // namespace protocol
