#include "engine/core/logger.h"

#include <iostream>

namespace engine {

namespace {
constexpr const char* kDropped = "the log keeps its newest lines only: older lines are dropped";
}

void logger::info(const std::string& text) {
  add(false, text);
}
void logger::error(const std::string& text) {
  add(true, text);
}

void logger::info_once(const std::string& key, const std::string& text) {
  if (said_.insert(key).second) add(false, text);
}
void logger::error_once(const std::string& key, const std::string& text) {
  if (said_.insert(key).second) add(true, text);
}

void logger::mark_secret(const std::string& text) {
  // Stars alone read the same as the mask: no mask can hide them.
  if (text.find_first_not_of('*') == std::string::npos) return;
  for (auto& s : secrets_)
    if (s == text) return;
  secrets_.push_back(text);
}

std::string logger::mask(std::string text) const {
  // A secret with stars in it can be put together again from a mask and what stands beside it
  // (or from another secret's mask), so the search goes on until no secret is left. Every
  // replacement takes away at least one character that is not a star, so it comes to an end.
  for (bool again = true; again;) {
    again = false;
    for (auto& s : secrets_) {
      for (auto pos = text.find(s); pos != std::string::npos;
           pos = text.find(s, pos >= s.size() ? pos - s.size() : 0)) {
        text.replace(pos, s.size(), "***");
        again = true;
      }
    }
  }
  return text;
}

void logger::make_room() {
  // The oldest line gives way to the notice that lines went, so that whoever reads the log knows
  // it is not the whole story; after that the oldest line behind the notice goes. The terminal,
  // which keeps everything, hears of it once.
  if (lines_.front().text != kDropped) {
    if (!dropping_) echo(false, kDropped);
    dropping_ = true;
    lines_.front() = {false, kDropped};
    return;
  }
  lines_.erase(lines_.begin() + 1);
}

void logger::echo(bool error, const std::string& text) const {
  if (echo_ == echo_level::none || (echo_ == echo_level::errors && !error)) return;
  if (sink_)
    sink_(error, text);
  else
    (error ? std::cerr << "error: " : std::cerr) << text << '\n';
}

void logger::add(bool error, std::string text) {
  text = mask(std::move(text));
  echo(error, text);
  while (lines_.size() >= capacity) make_room();
  lines_.push_back({error, std::move(text)});
}

}  // namespace engine
