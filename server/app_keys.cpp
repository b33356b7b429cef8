#include "server/app_keys.h"

#include <mutex>
#include <sstream>

std::optional<app_keys::pairs> app_keys::parse(const std::string& text, const std::string& where,
                                               std::string* error) {
  pairs out;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    for (auto& c : line)
      if (c == ',' || c == '\t' || c == '\r') c = ' ';
    std::istringstream words(line);
    for (std::string w; words >> w;) {
      const auto colon = w.find(':');
      if (colon == std::string::npos || colon == 0 || colon + 1 == w.size()) {
        if (error)
          *error = where + ":" + std::to_string(number) + ": expected KEY:SECRET, found \"" +
                   w.substr(0, colon) + (colon == std::string::npos ? "" : ":...") + "\"";
        return std::nullopt;
      }
      out.emplace_back(w.substr(0, colon), w.substr(colon + 1));
    }
  }
  return out;
}

void app_keys::replace(const pairs& apps) {
  std::unordered_map<std::string, std::string> fresh(apps.begin(), apps.end());
  std::unique_lock lock(mutex_);
  secrets_.swap(fresh);
}

void app_keys::add(const std::string& api_key, const std::string& secret_key) {
  std::unique_lock lock(mutex_);
  secrets_[api_key] = secret_key;
}

std::optional<std::string> app_keys::secret_of(const std::string& api_key) const {
  std::shared_lock lock(mutex_);
  auto it = secrets_.find(api_key);
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}
