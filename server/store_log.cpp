#include "server/store_log.h"

store_log& store_log::shared() {
  static store_log log;
  return log;
}

void store_log::say(const std::string& line, std::chrono::steady_clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (said_any_ && now - last_ < every_) {
    ++held_;
    return;
  }
  std::string text = "scoreboard: " + line;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (held_ > 0)
    text += " (and " + std::to_string(held_) + " more lines held back since the last one)";
  std::fprintf(out_, "%s\n", text.c_str());
  std::fflush(out_);
  said_any_ = true;
  last_ = now;
  held_ = 0;
}

long long store_log::held_back() const {
  std::lock_guard lock(mutex_);
  return held_;
}
