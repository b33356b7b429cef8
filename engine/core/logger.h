#pragma once

#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The diagnostic log: plain lines and error lines, kept in memory (tests read them) and written to
// stderr. Texts marked secret are masked in every line before it is kept or written. Memory holds
// the newest lines only, so a long run that keeps logging stays the same size.
class logger {
 public:
  struct line {
    bool error = false;
    std::string text;
  };

  // How many lines memory keeps; stderr gets every line.
  static constexpr std::size_t capacity = 10000;

  void info(const std::string& text);
  void error(const std::string& text);
  // The same, once per `key` for the life of the log: a fault that recurs is said the first time.
  void info_once(const std::string& key, const std::string& text);
  void error_once(const std::string& key, const std::string& text);

  // Never writes `text` anywhere from now on; it is shown as "***".
  void mark_secret(const std::string& text);

  const std::deque<line>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  void set_echo(bool to_stderr) { echo_ = to_stderr; }

 private:
  void add(bool error, std::string text);
  void make_room();
  std::string mask(std::string text) const;

  std::deque<line> lines_;
  std::vector<std::string> secrets_;
  std::set<std::string> said_;
  bool dropping_ = false;
  bool echo_ = true;
};

}  // namespace engine
