#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class logger;

// Integers and texts by key that outlive the app: progress, choices, the stored draw order.
// Every write goes straight to the database file, so a crash loses nothing. A store that cannot
// be opened or is corrupt is moved aside (never overwritten) and play goes on with an empty one.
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
  bool open_database();
  bool load_all();
  void move_aside(const std::string& why);
  void write(const std::string& key, const std::variant<int, std::string>& v);
  void close();

  std::filesystem::path file_;
  logger& log_;
  sqlite3* db_ = nullptr;
  std::map<std::string, std::variant<int, std::string>> values_;
  std::function<void()> after_write_;
};

}  // namespace engine
