#include "server/submission_rules.h"

#include <utf8proc.h>

#include <cmath>
#include <cstdlib>
#include <memory>

std::optional<std::string> submission_rules::clean_name(const std::string& raw, std::string* why) {
  auto refuse = [&](const char* reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (raw.empty()) return refuse("the name is empty");
  // Four bytes a character at most: a longer text cannot be a short name.
  if (raw.size() > max_name_characters * 4 * 2) return refuse("the name is too long");
  utf8proc_uint8_t* nfc = nullptr;
  const auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(raw.data()),
                              static_cast<utf8proc_ssize_t>(raw.size()), &nfc,
                              static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  if (n < 0) return refuse("the name is not UTF-8");
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(nfc, &std::free);
  std::size_t characters = 0;
  for (utf8proc_ssize_t at = 0; at < n;) {
    utf8proc_int32_t c;
    const auto len = utf8proc_iterate(nfc + at, n - at, &c);
    if (len <= 0) return refuse("the name is not UTF-8");
    const auto category = utf8proc_category(c);
    if (c == 0 || category == UTF8PROC_CATEGORY_CC || category == UTF8PROC_CATEGORY_CF ||
        category == UTF8PROC_CATEGORY_ZL || category == UTF8PROC_CATEGORY_ZP)
      return refuse("the name holds a control character");
    at += len;
    ++characters;
  }
  if (characters > max_name_characters) return refuse("the name is too long");
  return std::string(reinterpret_cast<char*>(nfc), static_cast<std::size_t>(n));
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
