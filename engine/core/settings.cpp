#include "engine/core/settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace engine {

namespace {
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Values may be quoted to keep leading or trailing spaces; \n inside quotes is a line break.
std::string unquote(const std::string& v) {
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') return v;
  std::string out;
  for (std::size_t i = 1; i + 1 < v.size(); ++i) {
    if (v[i] == '\\' && i + 2 < v.size()) {
      char n = v[++i];
      out += n == 'n' ? '\n' : n;
    } else {
      out += v[i];
    }
  }
  return out;
}
}  // namespace

settings settings::load(const std::filesystem::path& file, std::vector<std::string>* problems) {
  settings s;
  std::ifstream in(file);
  if (!in) {
    if (problems) problems->push_back(file.string() + ": cannot be read; using built-in defaults");
    return s;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    auto eq = t.find('=');
    if (eq == std::string::npos || trim(t.substr(0, eq)).empty()) {
      if (problems)
        problems->push_back(file.string() + ":" + std::to_string(number) +
                            ": expected key = value, skipped");
      continue;
    }
    s.values_[trim(t.substr(0, eq))] = unquote(trim(t.substr(eq + 1)));
  }
  return s;
}

void settings::apply_environment() {
  for (auto& [key, value] : values_) {
    std::string name = "SOUTHERN_CROSS_";
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* env = std::getenv(name.c_str())) value = env;
  }
}

bool settings::apply_command_line(std::vector<std::string>& args, std::string* error) {
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] != "--set") {
      ++i;
      continue;
    }
    if (i + 1 >= args.size() || args[i + 1].find('=') == std::string::npos ||
        args[i + 1].find('=') == 0) {
      if (error) *error = "--set needs key=value";
      return false;
    }
    auto kv = args[i + 1];
    auto eq = kv.find('=');
    values_[kv.substr(0, eq)] = kv.substr(eq + 1);
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
  }
  return true;
}

std::string settings::get(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool settings::get_bool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  std::string v = it->second;
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
  return v == "true" || v == "1" || v == "yes" || v == "on";
}

}  // namespace engine
