#pragma once

#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The apps allowed to call, by API key and secret key. They come from configuration (a file of
// KEY:SECRET lines, or SCOREBOARD_APPS), never from the command line, where every user of the
// machine could read them; replacing the set makes a key that was left out stop working at once.
class app_keys {
 public:
  using pairs = std::vector<std::pair<std::string, std::string>>;

  // KEY:SECRET pairs, one a line (or separated by commas or spaces, as an environment variable
  // holds them); blank lines and # comments are skipped. Null with the line at fault.
  static std::optional<pairs> parse(const std::string& text, const std::string& where,
                                    std::string* error);

  void replace(const pairs& apps);
  void add(const std::string& api_key, const std::string& secret_key);
  std::optional<std::string> secret_of(const std::string& api_key) const;

 private:
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, std::string> secrets_;
};
