#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class logger;

// The game's settings: one file of `key = value` lines with documented defaults, overridden by the
// environment (SOUTHERN_CROSS_<KEY>, the key in capitals) and then by the command line
// (--set key=value). Each setting remembers where it came from, so that a problem with it is
// reported at its file and line: a file that cannot be read or is a folder, lines that are not
// settings, an unclosed quote, a value past the bound, an address (a key ending in _url) that is
// no web address and, in a file read over the packaged one, a key that file does not have, as
// the file is read; a flag that is neither true nor false when it is first asked for. Problems
// wait until a log is given, then go there, one line each.
class settings {
 public:
  // The most a value from a file or the environment may hold; a longer one is refused.
  static constexpr std::size_t max_value_bytes = 4096;

  // Reads the file; bad lines are skipped, reported to the log and, when asked, to `problems`.
  static settings load(const std::filesystem::path& file,
                       std::vector<std::string>* problems = nullptr);
  // Reads `file` over the values so far, the way a player's own settings go over the packaged
  // ones; a file that is not there is no problem, as most players have none.
  void load_over(const std::filesystem::path& file, std::vector<std::string>* problems = nullptr);
  void apply_environment();
  // Takes every "--set key=value" out of args; returns false with a reason for a malformed one.
  bool apply_command_line(std::vector<std::string>& args, std::string* error = nullptr);

  std::string get(const std::string& key, const std::string& fallback = "") const;
  // true/yes/on/1 or false/no/off/0, in any case; anything else is reported once and gives
  // `fallback`, which is the setting's documented default.
  bool get_bool(const std::string& key, bool fallback = false) const;
  bool has(const std::string& key) const { return values_.count(key) > 0; }
  // `origin` says where the value came from, for messages about it.
  void set(const std::string& key, std::string text, std::string origin = {});
  const std::map<std::string, std::string>& all() const { return values_; }

  // Problems found so far go to `log` now, later ones as they are found.
  void report_to(logger& log);

 private:
  // One file's lines into the values; a missing file is reported only when it `must_exist`.
  void read(const std::filesystem::path& file, std::vector<std::string>* problems, bool must_exist);
  void problem(const std::string& text) const;
  // Why a value from a file or the environment is not taken for `key`, or nullopt.
  std::optional<std::string> refusal(const std::string& key, const std::string& value) const;

  std::map<std::string, std::string> values_;
  std::map<std::string, std::string> origins_;
  std::filesystem::path packaged_;  // the file load() read, which lists the settings
  mutable std::vector<std::string> pending_;
  mutable std::set<std::string> reported_keys_;
  logger* log_ = nullptr;
};

}  // namespace engine
