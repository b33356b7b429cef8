#include "engine/prefs/preference_store.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "engine/core/logger.h"

namespace engine {

namespace {
constexpr int kBusyTimeoutMs = 2000;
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
  auto first = open_and_load();
  if (first.what == outcome::opened) return;
  close();
  values_.clear();
  const std::string in_memory =
      "; progress is kept in memory only for this run and the file is left as it is";
  switch (first.what) {
    case outcome::damaged:
      if (!move_aside(first.why)) return;
      if (open_and_load().what == outcome::opened) return;
      close();
      values_.clear();
      log_.error("preference store " + file_.string() +
                 " cannot be created; progress is kept in memory only");
      return;
    case outcome::locked:
      log_.error("preference store " + file_.string() + " is locked by another program (" +
                 first.why + ") after waiting " + std::to_string(kBusyTimeoutMs / 1000) + " s" +
                 in_memory);
      return;
    default:
      log_.error("preference store " + file_.string() + " cannot be opened (" + first.why + ")" +
                 in_memory);
      return;
  }
}

preference_store::~preference_store() {
  close();
}

void preference_store::close() {
  // A statement still running finishes on its own; the connection goes when it does.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

preference_store::outcome preference_store::failure(const std::string& doing) const {
  outcome o;
  const int code = db_ ? sqlite3_extended_errcode(db_) & 0xFF : SQLITE_CANTOPEN;
  o.what = code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? outcome::damaged
           : code == SQLITE_BUSY || code == SQLITE_LOCKED  ? outcome::locked
                                                           : outcome::unusable;
  o.why = std::string(db_ ? sqlite3_errmsg(db_) : "out of memory") + " while " + doing;
  return o;
}

preference_store::outcome preference_store::open_and_load() {
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return failure("opening it");
  // Another copy of the game writing at the same moment is waited for, not taken for damage.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
    return failure("reading its table");

  statement check;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.s, nullptr) != SQLITE_OK ||
      sqlite3_step(check.s) != SQLITE_ROW)
    return failure("checking it");
  auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
  if (!verdict || std::string(verdict) != "ok") {
    // The check's first finding says what is wrong; SQLite itself reports no error here.
    std::string found = verdict ? verdict : "no verdict";
    if (found.rfind("*** in database main ***\n", 0) == 0) found.erase(0, 25);
    if (auto nl = found.find('\n'); nl != std::string::npos) found.erase(nl);
    return {outcome::damaged, "its integrity check found: " + found};
  }

  statement q;
  if (sqlite3_prepare_v2(db_, "SELECT key, int_value, text_value FROM prefs", -1, &q.s, nullptr) !=
      SQLITE_OK)
    return failure("reading it");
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
  if (rc != SQLITE_DONE) return failure("reading it");
  if (sqlite3_db_readonly(db_, "main") == 1) notice_read_only();
  return {};
}

bool preference_store::move_aside(const std::string& why) {
  close();
  auto stamp = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::gmtime(&stamp));
  std::error_code ec;
  auto aside = file_;
  aside += std::string(".corrupt-") + buf;
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
    aside = file_;
    aside += std::string(".corrupt-") + buf + "-" + std::to_string(n);
  }
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    log_.error("preference store " + file_.string() + " is damaged (" + why +
               ") and cannot be set aside (" + ec.message() +
               "); progress is kept in memory only for this run and the file is left as it is");
    return false;
  }
  for (const char* extra : {"-journal", "-wal", "-shm"}) {
    auto side = file_;
    side += extra;
    auto side_aside = aside;
    side_aside += extra;
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, side_aside, ec);
  }
  log_.error("preference store " + file_.string() + " is damaged (" + why + "); moved to " +
             aside.string() + ", starting with an empty store");
  return true;
}

void preference_store::notice_read_only() {
  log_.error("preference store " + file_.string() +
             " is read-only; changes are kept in memory only for this run");
  close();
}

bool preference_store::step_change(sqlite3_stmt* s, const std::string& what) {
  const int rc = s ? sqlite3_step(s) : sqlite3_errcode(db_);
  if (rc == SQLITE_DONE) {
    if (after_write_) after_write_();
    return true;
  }
  if ((sqlite3_extended_errcode(db_) & 0xFF) == SQLITE_READONLY) {
    notice_read_only();
    return false;
  }
  // A fault that repeats (a full disk, a lock held for long) is said the first time.
  log_.error_once("preference store " + file_.string() + " " + std::to_string(rc),
                  "preference store " + file_.string() + ": cannot " + what + ": " +
                      sqlite3_errmsg(db_) + "; further changes that fail so are not logged");
  return false;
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
  step_change(s.s, "write " + key);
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
  step_change(s.s, "delete " + key);
}

void preference_store::delete_all() {
  values_.clear();
  if (!db_) return;
  statement s;
  sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &s.s, nullptr);
  step_change(s.s, "delete every key");
}

}  // namespace engine
