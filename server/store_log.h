#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

// The storage engines' complaints on standard error, at most one a second: a full disk or a
// database gone fails every write, and one line a failure buried the log (and the disk) in the
// same message. A line held back is counted, and the count goes out with the next line let
// through.
class store_log {
 public:
  // The process's one log of the engines.
  static store_log& shared();
  explicit store_log(std::FILE* out = stderr,
                     std::chrono::milliseconds every = std::chrono::seconds(1))
      : out_(out), every_(every) {}

  void say(const std::string& line) { say(line, std::chrono::steady_clock::now()); }
  void say(const std::string& line, std::chrono::steady_clock::time_point now);
  long long held_back() const;

 private:
  std::FILE* out_;
  std::chrono::milliseconds every_;
  mutable std::mutex mutex_;
  std::chrono::steady_clock::time_point last_{};
  bool said_any_ = false;
  long long held_ = 0;
};
