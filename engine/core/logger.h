#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The diagnostic log: plain lines and error lines, kept in memory (tests read them) and written to
// stderr. Texts marked secret are masked in every line before it is kept or written.
class logger {
 public:
  struct line {
    bool error = false;
    std::string text;
  };

  void info(const std::string& text);
  void error(const std::string& text);

  // Never writes `text` anywhere from now on; it is shown as "***".
  void mark_secret(const std::string& text);

  const std::vector<line>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  void set_echo(bool to_stderr) { echo_ = to_stderr; }

 private:
  void add(bool error, std::string text);
  std::string mask(std::string text) const;

  std::vector<line> lines_;
  std::vector<std::string> secrets_;
  bool echo_ = true;
};

}  // namespace engine
