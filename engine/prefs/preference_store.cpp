#include "engine/prefs/preference_store.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "engine/core/logger.h"

namespace engine {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
    "text_value TEXT)";

// Finalises a statement on every path.
struct statement {
  sqlite3_stmt* s = nullptr;
  ~statement() { sqlite3_finalize(s); }
};
}  // namespace

preference_store::preference_store(std::filesystem::path file, logger& log)
    : file_(std::move(file)), log_(log) {
  if (file_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (open_database() && load_all()) return;
  move_aside(db_ ? sqlite3_errmsg(db_) : "it cannot be opened");
  close();
  values_.clear();
  if (!open_database() || !load_all()) {
    log_.error("preference store " + file_.string() +
               " cannot be created; progress is kept in memory only");
    close();
    values_.clear();
  }
}

preference_store::~preference_store() {
  close();
}

void preference_store::close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool preference_store::open_database() {
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return false;
  sqlite3_busy_timeout(db_, 2000);
  return sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool preference_store::load_all() {
  statement check;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.s, nullptr) != SQLITE_OK)
    return false;
  if (sqlite3_step(check.s) != SQLITE_ROW) return false;
  auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
  if (!verdict || std::string(verdict) != "ok") return false;

  statement q;
  if (sqlite3_prepare_v2(db_, "SELECT key, int_value, text_value FROM prefs", -1, &q.s, nullptr) !=
      SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
    if (sqlite3_column_type(q.s, 2) == SQLITE_TEXT) {
      values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2)));
    } else if (sqlite3_column_type(q.s, 1) == SQLITE_INTEGER) {
      values_[key] = static_cast<int>(sqlite3_column_int64(q.s, 1));
    } else {
      log_.error("preference store " + file_.string() + ": key " + key +
                 " holds no value, skipped");
    }
  }
  return rc == SQLITE_DONE;
}

void preference_store::move_aside(const std::string& why) {
  close();
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  auto stamp = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::gmtime(&stamp));
  auto aside = file_;
  aside += std::string(".corrupt-") + buf;
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
    aside = file_;
    aside += std::string(".corrupt-") + buf + "-" + std::to_string(n);
  }
  std::filesystem::rename(file_, aside, ec);
  for (const char* extra : {"-journal", "-wal", "-shm"}) {
    auto side = file_;
    side += extra;
    auto side_aside = aside;
    side_aside += extra;
    std::filesystem::rename(side, side_aside, ec);
  }
  log_.error("preference store " + file_.string() + " is unreadable (" + why + "); moved to " +
             aside.string() + ", starting with an empty store");
}

void preference_store::write(const std::string& key, const std::variant<int, std::string>& v) {
  values_[key] = v;
  if (!db_) return;
  statement s;
  sqlite3_prepare_v2(db_,
                     "INSERT OR REPLACE INTO prefs (key, int_value, text_value) VALUES (?, ?, ?)",
                     -1, &s.s, nullptr);
  sqlite3_bind_text(s.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int>(&v)) {
    sqlite3_bind_int64(s.s, 2, *i);
    sqlite3_bind_null(s.s, 3);
  } else {
    const auto& t = std::get<std::string>(v);
    sqlite3_bind_null(s.s, 2);
    sqlite3_bind_text(s.s, 3, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(s.s) != SQLITE_DONE)
    log_.error("preference store " + file_.string() + ": cannot write " + key + ": " +
               sqlite3_errmsg(db_));
  else if (after_write_)
    after_write_();
}

int preference_store::get_int(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

std::string preference_store::get_string(const std::string& key,
                                         const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

bool preference_store::holds_text(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

void preference_store::set_int(const std::string& key, int v) {
  write(key, v);
}
void preference_store::set_string(const std::string& key, const std::string& v) {
  write(key, v);
}

void preference_store::delete_key(const std::string& key) {
  values_.erase(key);
  if (!db_) return;
  statement s;
  sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &s.s, nullptr);
  sqlite3_bind_text(s.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s.s) == SQLITE_DONE && after_write_) after_write_();
}

void preference_store::delete_all() {
  values_.clear();
  if (db_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK &&
      after_write_)
    after_write_();
}

}  // namespace engine
