#include "engine/core/logger.h"

#include <iostream>

namespace engine {

void logger::info(const std::string& text) {
  add(false, text);
}
void logger::error(const std::string& text) {
  add(true, text);
}

void logger::mark_secret(const std::string& text) {
  if (text.empty()) return;
  for (auto& s : secrets_)
    if (s == text) return;
  secrets_.push_back(text);
}

std::string logger::mask(std::string text) const {
  for (auto& s : secrets_) {
    for (auto pos = text.find(s); pos != std::string::npos; pos = text.find(s, pos + 3))
      text.replace(pos, s.size(), "***");
  }
  return text;
}

void logger::add(bool error, std::string text) {
  text = mask(std::move(text));
  if (echo_) (error ? std::cerr << "error: " : std::cerr) << text << '\n';
  lines_.push_back({error, std::move(text)});
}

}  // namespace engine
