#include "engine/core/settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/core/logger.h"

namespace engine {

namespace {
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool is_key(const std::string& k) {
  return !k.empty() && std::all_of(k.begin(), k.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
  });
}

// Values may be quoted to keep leading or trailing spaces; \n inside quotes is a line break and a
// backslash keeps the character after it. nullopt when the opening quote is never closed.
std::optional<std::string> unquote(const std::string& v) {
  if (v.empty() || v.front() != '"') return v;
  if (v.size() < 2 || v.back() != '"') return std::nullopt;
  std::string out;
  const std::size_t close = v.size() - 1;
  for (std::size_t i = 1; i < close; ++i) {
    if (v[i] != '\\') {
      out += v[i];
      continue;
    }
    if (i + 1 == close) return std::nullopt;  // the last quote is escaped: nothing closes
    const char n = v[++i];
    out += n == 'n' ? '\n' : n;
  }
  return out;
}

std::string lower(std::string v) {
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
  return v;
}

// The settings named *_url hold web addresses: http:// or https://, a host, and no spaces.
bool is_address_key(const std::string& key) {
  return key.size() > 4 && key.compare(key.size() - 4, 4, "_url") == 0;
}

bool is_web_address(const std::string& v) {
  const std::string scheme = lower(v.substr(0, 8));
  const std::size_t host = scheme.rfind("http://", 0) == 0    ? 7
                           : scheme.rfind("https://", 0) == 0 ? 8
                                                              : 0;
  if (host == 0 || host >= v.size() || v.find_first_of("/?#", host) == host) return false;
  return std::none_of(v.begin(), v.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

// A value as a message may show it: short, on one line.
std::string shown(const std::string& v) {
  std::string out = v.size() > 80 ? v.substr(0, 80) + "..." : v;
  std::replace_if(
      out.begin(), out.end(), [](unsigned char c) { return c < ' '; }, ' ');
  return out;
}
}  // namespace

settings settings::load(const std::filesystem::path& file, std::vector<std::string>* problems) {
  settings s;
  s.packaged_ = file;
  s.read(file, problems, true);
  return s;
}

void settings::load_over(const std::filesystem::path& file, std::vector<std::string>* problems) {
  read(file, problems, false);
}

void settings::read(const std::filesystem::path& file, std::vector<std::string>* problems,
                    bool must_exist) {
  auto report = [&](const std::string& text) {
    if (problems) problems->push_back(text);
    problem(text);
  };
  std::error_code ec;
  if (!must_exist && !std::filesystem::exists(file, ec)) return;
  const std::string skipped =
      must_exist ? "; every setting takes its default" : "; its settings are skipped";
  // A folder opens like a file and reads as nothing at all.
  if (std::filesystem::is_directory(file, ec)) {
    report(file.string() + " is a folder, not a settings file" + skipped);
    return;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    report(file.string() + ": cannot be read (" + std::strerror(errno) + ")" + skipped);
    return;
  }
  // Lines that are no settings at all (a file that is not a settings file, say) make one message.
  int first_bad = 0, last_bad = 0, bad = 0;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    const auto eq = t.find('=');
    const auto key = eq == std::string::npos ? std::string() : trim(t.substr(0, eq));
    if (!is_key(key)) {
      if (bad++ == 0) first_bad = number;
      last_bad = number;
      continue;
    }
    const std::string at = file.string() + ":" + std::to_string(number);
    auto value = unquote(trim(t.substr(eq + 1)));
    if (!value) {
      report(at + ": the value of " + key + " opens a quote that is not closed; " + key +
             " takes its default");
      continue;
    }
    // Over the packaged file, a key it does not have is most likely misspelt.
    if (!must_exist && !packaged_.empty() && !has(key))
      report(at + ": " + key + " is not among the game's settings (" + packaged_.string() +
             " lists them); check its spelling");
    if (auto why = refusal(key, *value)) {
      report(at + ": " + *why);
      continue;
    }
    set(key, std::move(*value), at);
  }
  if (in.bad())
    report(file.string() + ":" + std::to_string(number) + ": reading stopped (" +
           std::strerror(errno) + "); the lines after it are skipped");
  if (bad > 0) {
    std::string text =
        file.string() + ":" + std::to_string(first_bad) + ": expected key = value, skipped";
    if (bad > 1)
      text += " (and " + std::to_string(bad - 1) + " more such line" + (bad > 2 ? "s" : "") +
              ", the last at line " + std::to_string(last_bad) + ")";
    report(text);
  }
}

void settings::apply_environment() {
  for (auto& [key, value] : values_) {
    std::string name = "SOUTHERN_CROSS_";
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* env = std::getenv(name.c_str())) {
      if (auto why = refusal(key, env)) {
        problem("the environment's " + name + ": " + *why);
        continue;
      }
      value = env;
      origins_[key] = "the environment's " + name;
    }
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
    set(kv.substr(0, eq), kv.substr(eq + 1), "--set " + kv);
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
  }
  return true;
}

std::optional<std::string> settings::refusal(const std::string& key,
                                             const std::string& value) const {
  const std::string stays = "; " + key + (has(key) ? " keeps the value it had" : " is left unset");
  if (value.size() > max_value_bytes)
    return "the value of " + key + " holds " + std::to_string(value.size()) + " bytes, past the " +
           std::to_string(max_value_bytes) + " a setting may have" + stays;
  if (is_address_key(key) && !is_web_address(value))
    return key + " = " + shown(value) + " is not a web address (http:// or https://, then a host)" +
           stays;
  return std::nullopt;
}

void settings::set(const std::string& key, std::string text, std::string origin) {
  values_[key] = std::move(text);
  origins_[key] = std::move(origin);
}

std::string settings::get(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool settings::get_bool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string v = lower(it->second);
  if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
  if (v == "false" || v == "0" || v == "no" || v == "off") return false;
  if (reported_keys_.insert(key).second) {
    auto origin = origins_.find(key);
    const std::string where =
        origin != origins_.end() && !origin->second.empty() ? origin->second : "the setting " + key;
    problem(where + ": " + key + " = " + it->second +
            " is neither true nor false; it takes its default, " + (fallback ? "true" : "false"));
  }
  return fallback;
}

void settings::problem(const std::string& text) const {
  if (log_)
    log_->error(text);
  else
    pending_.push_back(text);
}

void settings::report_to(logger& log) {
  log_ = &log;
  for (auto& p : pending_) log.error(p);
  pending_.clear();
}

}  // namespace engine
