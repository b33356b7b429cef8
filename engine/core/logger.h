#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The diagnostic log: plain lines and error lines, kept in memory (tests read them) and echoed,
// all of them or the error lines alone, to stderr or to a sink of the platform's (a browser's
// console). Texts marked secret are masked in every line before it is kept or written. Memory
// holds the newest lines only, so a long run that keeps logging stays the same size.
class logger {
 public:
  struct line {
    bool error = false;
    std::string text;
  };

  // How many lines memory keeps; the echo gets every line it is set to take.
  static constexpr std::size_t capacity = 10000;

  // Which lines are echoed: all of them, the error lines only, or none.
  enum class echo_level { all, errors, none };
  // Where echoed lines go instead of stderr; `error` says which kind each is.
  using echo_sink = std::function<void(bool error, const std::string& text)>;

  void info(const std::string& text);
  void error(const std::string& text);
  // The same, once per `key` for the life of the log: a fault that recurs is said the first time.
  void info_once(const std::string& key, const std::string& text);
  void error_once(const std::string& key, const std::string& text);

  // Never writes `text` anywhere from now on; it is shown as "***".
  void mark_secret(const std::string& text);

  const std::deque<line>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  void set_echo(bool to_stderr) { echo_ = to_stderr ? echo_level::all : echo_level::none; }
  void set_echo(echo_level level) { echo_ = level; }
  // Null: stderr again.
  void set_echo_sink(echo_sink sink) { sink_ = std::move(sink); }

 private:
  void add(bool error, std::string text);
  void echo(bool error, const std::string& text) const;
  void make_room();
  std::string mask(std::string text) const;

  std::deque<line> lines_;
  std::vector<std::string> secrets_;
  std::set<std::string> said_;
  bool dropping_ = false;
  echo_level echo_ = echo_level::all;
  echo_sink sink_;
};

}  // namespace engine
