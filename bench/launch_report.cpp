#include "bench/launch_report.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>

namespace {

// A line of /proc/self/status in MB (VmRSS: now, VmHWM: the peak so far).
double status_mb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string k = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.rfind(k, 0) == 0) return std::stod(line.substr(k.size())) / 1024.0;
  return 0;
}

}  // namespace

void launch_report::put(const std::string& key, double value) {
  char buf[160];
  const int n = std::snprintf(buf, sizeof buf, "%s %.6f\n", key.c_str(), value);
  if (n > 0 && ::write(fd_, buf, static_cast<std::size_t>(n)) < 0) std::perror("play_bench");
}

void launch_report::put_memory(const std::string& where) {
  put("rss_mb." + where, status_mb("VmRSS"));
  put("peak_mb." + where, status_mb("VmHWM"));
  put("anon_mb." + where, status_mb("RssAnon"));
  put("file_mb." + where, status_mb("RssFile"));
}

long long launch_report::now_us() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

double launch_report::cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
