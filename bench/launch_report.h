#pragma once

#include <string>

// What one launch of the game tells the benchmark's launcher: "key value" lines on a pipe, one a
// figure, written as they are measured so that a launch cut short still leaves what it had.
// Keys ending in _us are stamps of CLOCK_MONOTONIC, the clock every process of the machine shares.
class launch_report {
 public:
  explicit launch_report(int fd) : fd_(fd) {}

  void put(const std::string& key, double value);
  // The resident memory now and at its peak so far, and its anonymous and file-backed parts.
  void put_memory(const std::string& where);

  // Microseconds of CLOCK_MONOTONIC.
  static long long now_us();
  // Seconds of CPU taken by every thread of this process.
  static double cpu_seconds();

 private:
  int fd_;
};
