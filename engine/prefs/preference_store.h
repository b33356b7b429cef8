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
// Every write goes straight to the database file, so a crash loses nothing. Only a file that
// SQLite finds damaged is moved aside (never overwritten) for a fresh one. A store that another
// program holds locked past the busy timeout, that cannot be opened, or whose damaged file cannot
// be moved is left untouched: play goes on from memory, and the log says so in one line. A
// read-only store is read, and its changes are kept in memory only.
class preference_store {
 public:
  // Opens (or creates) the store at `file`; an empty path keeps it in memory only.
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
  // Called after every change that reached the database file (the browser's build saves its
  // files to IndexedDB then).
  void set_after_write(std::function<void()> listener) { after_write_ = std::move(listener); }

 private:
  // How opening the file went, and why not.
  struct outcome {
    enum kind { opened, damaged, locked, unusable } what = opened;
    std::string why;
  };
  outcome open_and_load();
  outcome failure(const std::string& doing) const;
  bool move_aside(const std::string& why);
  void write(const std::string& key, const std::variant<int, std::string>& v);
  // Runs a prepared change; false, said in the log, when the file refused it.
  bool step_change(sqlite3_stmt* statement, const std::string& what);
  void notice_read_only();
  void close();

  std::filesystem::path file_;
  logger& log_;
  sqlite3* db_ = nullptr;
  std::map<std::string, std::variant<int, std::string>> values_;
  std::function<void()> after_write_;
};

}  // namespace engine
