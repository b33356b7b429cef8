#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class logger;

// Integers and texts by key that outlive the app: progress, choices, the stored draw order.
// Every change goes straight to the database file, so a crash loses nothing. A change the file
// refuses (a full disk, a failing one, a lock another program holds, a read-only file) is held in
// memory and written, with every change held before it, at the next change and at each retry
// (retry_if_due, from the app's frame): nothing is dropped while the app runs. A store another
// program holds locked past the busy timeout is read from a copy of its bytes, never taken for a
// new player. Only a file that SQLite finds damaged is moved aside, once the rows that can still
// be read are taken into the fresh store; a file is never overwritten. Each of these is said in
// the log in one line, and again when the changes reach the file.
class preference_store {
 public:
  // Where the player's changes are: in the file, held in memory while the file refuses them, or
  // held while play goes on from a copy of a store that was locked at the start.
  enum class save_state { saved, held, on_copy };

  // Opens (or creates) the store at `file`; an empty path keeps it in memory only (and saved).
  preference_store(std::filesystem::path file, logger& log);
  ~preference_store();
  preference_store(const preference_store&) = delete;
  preference_store& operator=(const preference_store&) = delete;

  int get_int(const std::string& key, int fallback = 0) const;
  std::string get_string(const std::string& key, const std::string& fallback = "") const;
  void set_int(const std::string& key, int v);
  void set_string(const std::string& key, const std::string& v);
  bool has_key(const std::string& key) const { return values_.count(key) > 0; }
  void delete_key(const std::string& key);
  void delete_all();

  // Whether the value under key is a text (false for integers and absent keys).
  bool holds_text(const std::string& key) const;
  const std::filesystem::path& file() const { return file_; }
  bool persistent() const { return db_ != nullptr; }
  save_state state() const { return state_; }
  // Called after every change that reached the database file (the browser's build saves its
  // files to IndexedDB then).
  void set_after_write(std::function<void()> listener) { after_write_ = std::move(listener); }

  // Seconds between two tries of held changes.
  static constexpr double retry_seconds = 5;
  // Tries the held changes again when `retry_seconds` have passed since the last try; `now` is
  // real time in seconds (game time stands still in a pause, a full disk does not).
  void retry_if_due(double now);
  // Closes the file and reads it again, as the app's next start would; held changes get one last
  // try, as at an end of the app.
  void reopen();

 private:
  using value = std::variant<int, std::string>;
  // How opening the file went, and why not.
  struct outcome {
    enum kind { opened, damaged, locked, unusable } what = opened;
    std::string why;
  };
  void open();
  outcome open_file(int busy_ms);
  outcome load();
  outcome failure(const std::string& doing) const;
  bool read_copy();
  void recover_from(const std::string& why);
  bool move_aside(std::string* aside_name, std::string* error);
  // Whether the open file takes changes; closes it when it is read-only.
  bool writable();
  void change(const std::string& key, std::optional<value> v, const std::string& what);
  // Writes every held change in one transaction; true when they are all in the file.
  bool write_held(std::string* error);
  void try_held(const std::string& what);
  void hold(const std::string& why);
  void finish();
  void close();

  std::filesystem::path file_;
  logger& log_;
  sqlite3* db_ = nullptr;
  std::map<std::string, value> values_;
  // Changes not yet in the file, by key (none: the key is deleted), after a deletion of every key
  // when clear_held_ says so.
  std::map<std::string, std::optional<value>> held_;
  bool clear_held_ = false;
  save_state state_ = save_state::saved;
  std::optional<double> next_retry_;
  std::function<void()> after_write_;
};

}  // namespace engine
