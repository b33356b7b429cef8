#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class logger;

// The game's settings: one file of `key = value` lines with documented defaults, overridden by the
// environment (SOUTHERN_CROSS_<KEY>, the key in capitals) and then by the command line
// (--set key=value).
class settings {
 public:
  // Reads the file; bad lines are reported through `problems` and skipped.
  static settings load(const std::filesystem::path& file,
                       std::vector<std::string>* problems = nullptr);
  void apply_environment();
  // Takes every "--set key=value" out of args; returns false with a reason for a malformed one.
  bool apply_command_line(std::vector<std::string>& args, std::string* error = nullptr);

  std::string get(const std::string& key, const std::string& fallback = "") const;
  bool get_bool(const std::string& key, bool fallback = false) const;
  bool has(const std::string& key) const { return values_.count(key) > 0; }
  void set(const std::string& key, std::string text) { values_[key] = std::move(text); }
  const std::map<std::string, std::string>& all() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace engine
