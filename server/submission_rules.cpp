#include "server/submission_rules.h"

#include <utf8proc.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "protocol/player_name.h"

namespace {

bool is_space(utf8proc_int32_t c) {
  return utf8proc_category(c) == UTF8PROC_CATEGORY_ZS;
}

// Lower-case Greek and Cyrillic letters drawn like a Latin one, and that Latin letter.
utf8proc_int32_t latin_look_alike(utf8proc_int32_t c) {
  switch (c) {
    case 0x430:
      return 'a';  // а
    case 0x435:
      return 'e';  // е
    case 0x456:
      return 'i';  // і
    case 0x458:
      return 'j';  // ј
    case 0x43E:
      return 'o';  // о
    case 0x440:
      return 'p';  // р
    case 0x441:
      return 'c';  // с
    case 0x455:
      return 's';  // ѕ
    case 0x443:
      return 'y';  // у
    case 0x445:
      return 'x';  // х
    case 0x4BB:
      return 'h';  // һ
    case 0x501:
      return 'd';  // ԁ
    case 0x51B:
      return 'q';  // ԛ
    case 0x51D:
      return 'w';  // ԝ
    case 0x4CF:
      return 'l';  // ӏ
    case 0x3BF:
      return 'o';  // ο
    case 0x3C1:
      return 'p';  // ρ
    case 0x3B9:
      return 'i';  // ι
    case 0x3BA:
      return 'k';  // κ
    case 0x3BD:
      return 'v';  // ν
    case 0x3C5:
      return 'u';  // υ
    case 0x3C7:
      return 'x';  // χ
    case 0x3B1:
      return 'a';  // α
    default:
      return c;
  }
}

// The text's code points, or false when it is not UTF-8.
bool code_points_of(const utf8proc_uint8_t* text, utf8proc_ssize_t n,
                    std::vector<utf8proc_int32_t>& out) {
  for (utf8proc_ssize_t at = 0; at < n;) {
    utf8proc_int32_t c;
    const auto len = utf8proc_iterate(text + at, n - at, &c);
    if (len <= 0) return false;
    out.push_back(c);
    at += len;
  }
  return true;
}

std::string utf8_of(const std::vector<utf8proc_int32_t>& points) {
  std::string out;
  utf8proc_uint8_t buf[4];
  for (const auto c : points)
    out.append(reinterpret_cast<char*>(buf),
               static_cast<std::size_t>(utf8proc_encode_char(c, buf)));
  return out;
}

// `text` mapped by utf8proc with `options`, or null when it is not UTF-8.
std::optional<std::string> mapped(const std::string& text, int options) {
  utf8proc_uint8_t* out = nullptr;
  const auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                              static_cast<utf8proc_ssize_t>(text.size()), &out,
                              static_cast<utf8proc_option_t>(options));
  if (n < 0) return std::nullopt;
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
  return std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(n));
}

}  // namespace

std::optional<std::string> submission_rules::clean_name(const std::string& raw, std::string* why) {
  auto refuse = [&](const char* reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (raw.empty()) return refuse("the name is empty");
  // Four bytes a character at most, and spaces around: a longer text cannot be a short name.
  if (raw.size() > max_name_characters * 4 * 2) return refuse("the name is too long");
  const auto nfc = mapped(raw, UTF8PROC_STABLE | UTF8PROC_COMPOSE);
  if (!nfc) return refuse("the name is not UTF-8");
  // The rule the game's registration form keeps too.
  const std::string name = protocol::player_name::trimmed(*nfc);
  if (const auto p = protocol::player_name::check(name); p != protocol::player_name::problem::none)
    return refuse(protocol::player_name::reason(p));
  return name;
}

std::string submission_rules::name_key(const std::string& clean) {
  // NFKC and case folding; IGNORE drops what draws nothing (the joiners, variation selectors).
  const auto folded = mapped(clean, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT |
                                        UTF8PROC_CASEFOLD | UTF8PROC_IGNORE);
  if (!folded) return clean;
  std::vector<utf8proc_int32_t> points;
  if (!code_points_of(reinterpret_cast<const utf8proc_uint8_t*>(folded->data()),
                      static_cast<utf8proc_ssize_t>(folded->size()), points))
    return clean;
  std::vector<utf8proc_int32_t> key;
  for (const auto c : points) {
    if (is_space(c)) {
      if (!key.empty() && key.back() != ' ') key.push_back(' ');  // one space between words
      continue;
    }
    key.push_back(latin_look_alike(c));
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return utf8_of(key);
}

bool submission_rules::valid_score(double value) {
  return std::isfinite(value) && value >= 0;
}

bool submission_rules::plain_text(const std::string& s, std::size_t max_bytes) {
  if (s.empty() || s.size() > max_bytes) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}
