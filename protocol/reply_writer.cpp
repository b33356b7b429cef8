#include "protocol/reply_writer.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace protocol {

std::string reply_writer::registered(const std::string& user, const std::string& token) {
  return nlohmann::json{{"user", user}, {"token", token}}.dump();
}

std::string reply_writer::score_taken(const std::string& game, const std::string& user,
                                      double value) {
  return nlohmann::json{{"game", game}, {"scores", {{{"user", user}, {"value", value}}}}}.dump();
}

std::string reply_writer::standing(const std::string& game, const std::string& user, long long rank,
                                   long long players, double value) {
  return nlohmann::json{
      {"game", game}, {"user", user}, {"rank", rank}, {"players", players}, {"value", value}}
      .dump();
}

std::string reply_writer::report_taken() {
  return R"({"ok":true})";
}

void reply_writer::append_string(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char ch : s) {
    if (ch == '"' || ch == '\\') {
      (out += '\\') += static_cast<char>(ch);
    } else if (ch < 0x20) {
      static const char* digits = "0123456789abcdef";
      (((out += "\\u00") += digits[ch >> 4]) += digits[ch & 0xF]);
    } else {
      out += static_cast<char>(ch);
    }
  }
  out += '"';
}

void reply_writer::append_number(std::string& out, double v) {
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string text(buf, ec == std::errc() ? end : buf);
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  out += text;
}

}  // namespace protocol
