#include "engine/prefs/preference_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "engine/core/logger.h"

namespace engine {

namespace {
constexpr int kBusyTimeoutMs = 2000;
// While changes are held the file is asked without a long wait, so that no frame stalls on it.
constexpr int kHeldBusyTimeoutMs = 10;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
    "text_value TEXT)";
const std::string kHeld =
    "; changes are held in memory and written as soon as the file takes them (tried again every " +
    std::to_string(static_cast<int>(preference_store::retry_seconds)) + " s)";

// Finalises a statement on every path.
struct statement {
  sqlite3_stmt* s = nullptr;
  ~statement() { sqlite3_finalize(s); }
};

// Keys for a log line; a long list is cut short with its count.
template <class Map>
std::string key_list(const Map& m) {
  constexpr std::size_t shown = 20;
  std::string out;
  std::size_t n = 0;
  for (const auto& entry : m) {
    if (n == shown) return out + " and " + std::to_string(m.size() - shown) + " more";
    out += (n++ ? ", " : "") + entry.first;
  }
  return out;
}

// The rows of the prefs table that could be read, by key.
struct rows_read {
  std::map<std::string, std::variant<int, std::string>> values;
  bool whole = true;  // every row was read
};

// Reads the prefs table by row id. A damaged store is read `both_ways`: up to the first row that
// cannot be read, then back from the last row to it, so only the rows on damaged pages are lost.
rows_read read_rows(sqlite3* db, bool both_ways, const std::string& where, logger& log) {
  rows_read out;
  sqlite3_int64 last = 0;
  bool any = false;
  auto take = [&](sqlite3_stmt* q) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
    if (!key) return;
    if (out.values.count(key)) return;
    if (sqlite3_column_type(q, 3) == SQLITE_TEXT)
      out.values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 3)));
    else if (sqlite3_column_type(q, 2) == SQLITE_INTEGER)
      out.values[key] = static_cast<int>(sqlite3_column_int64(q, 2));
    else
      log.error("preference store " + where + ": key " + key + " holds no value, skipped");
  };
  {
    statement q;
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, int_value, text_value FROM prefs ORDER BY rowid",
                           -1, &q.s, nullptr) != SQLITE_OK) {
      out.whole = false;
      return out;
    }
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
      last = sqlite3_column_int64(q.s, 0);
      any = true;
      take(q.s);
    }
    out.whole = rc == SQLITE_DONE;
  }
  if (out.whole || !both_ways) return out;
  statement back;
  if (sqlite3_prepare_v2(db,
                         "SELECT rowid, key, int_value, text_value FROM prefs WHERE rowid > ? "
                         "ORDER BY rowid DESC",
                         -1, &back.s, nullptr) != SQLITE_OK)
    return out;
  sqlite3_bind_int64(back.s, 1, any ? last : INT64_MIN);
  while (sqlite3_step(back.s) == SQLITE_ROW) take(back.s);
  return out;
}
}  // namespace

preference_store::preference_store(std::filesystem::path file, logger& log)
    : file_(std::move(file)), log_(log) {
  if (!file_.empty()) open();
}

preference_store::~preference_store() {
  finish();
}

void preference_store::open() {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  auto first = open_file(kBusyTimeoutMs);
  if (first.what == outcome::opened) first = load();
  if (first.what == outcome::opened) {
    if (!writable()) hold("preference store " + file_.string() + " is read-only" + kHeld);
    return;
  }
  close();
  values_.clear();
  switch (first.what) {
    case outcome::damaged:
      recover_from(first.why);
      return;
    case outcome::locked: {
      const bool copied = read_copy();
      log_.error("preference store " + file_.string() + " is locked by another program (" +
                 first.why + ") after waiting " + std::to_string(kBusyTimeoutMs / 1000) + " s; " +
                 (copied ? "play goes on from a copy of its contents, read from the file ("
                         : "its contents cannot be read either, so play starts without them (") +
                 std::to_string(values_.size()) + " values), the file is left as it is" + kHeld);
      state_ = save_state::on_copy;
      next_retry_.reset();
      return;
    }
    default:
      hold("preference store " + file_.string() + " cannot be opened (" + first.why + ")" + kHeld);
      return;
  }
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

preference_store::outcome preference_store::open_file(int busy_ms) {
  close();
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return failure("opening it");
  // Another program writing at the same moment is waited for, not taken for damage.
  sqlite3_busy_timeout(db_, busy_ms);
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
  return {};
}

preference_store::outcome preference_store::load() {
  auto got = read_rows(db_, false, file_.string(), log_);
  if (!got.whole) return failure("reading it");
  values_ = std::move(got.values);
  return {};
}

bool preference_store::writable() {
  if (sqlite3_db_readonly(db_, "main") != 1) return true;
  close();
  return false;
}

bool preference_store::read_copy() {
  std::ifstream in(file_, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (!in.good() && !in.eof()) return false;
  if (bytes.empty()) return true;  // a store being made: nothing in it yet
  sqlite3* copy = nullptr;
  if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(copy);
    return false;
  }
  auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (buffer) std::memcpy(buffer, bytes.data(), bytes.size());
  const auto size = static_cast<sqlite3_int64>(bytes.size());
  const bool read = buffer && sqlite3_deserialize(copy, "main", buffer, size, size,
                                                  SQLITE_DESERIALIZE_FREEONCLOSE |
                                                      SQLITE_DESERIALIZE_READONLY) == SQLITE_OK;
  // Bytes taken while the other program writes may be half old and half new: what reads is kept.
  if (read) values_ = read_rows(copy, true, file_.string() + " (its copy)", log_).values;
  sqlite3_close(copy);
  return read;
}

void preference_store::recover_from(const std::string& why) {
  // What can still be read is taken before the file goes.
  rows_read got;
  got.whole = false;
  sqlite3* old = nullptr;
  if (sqlite3_open_v2(file_.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    got = read_rows(old, true, file_.string(), log_);
  sqlite3_close(old);
  const std::string found =
      got.values.empty() ? "nothing in it could be read"
                         : std::to_string(got.values.size()) + " of its values could be read (" +
                               key_list(got.values) + ")" + (got.whole ? "" : ", the rest is lost");
  values_ = got.values;

  std::string aside, error;
  if (!move_aside(&aside, &error)) {
    hold("preference store " + file_.string() + " is damaged (" + why +
         ") and cannot be set aside (" + error + "); " + found +
         " and play goes on from them; the file is left as it is" + kHeld);
    return;
  }
  log_.error(
      "preference store " + file_.string() + " is damaged (" + why + "); moved to " + aside + "; " +
      found +
      (got.values.empty() ? ", starting with an empty store" : " and go into a fresh store"));
  for (const auto& [key, v] : got.values) held_[key] = v;
  auto fresh = open_file(kBusyTimeoutMs);
  if (fresh.what != outcome::opened || !writable()) {
    close();
    hold("preference store " + file_.string() + " cannot be created (" +
         (fresh.why.empty() ? "read-only" : fresh.why) + ")" + kHeld);
    return;
  }
  if (!held_.empty()) try_held("write what was recovered");
}

bool preference_store::move_aside(std::string* aside_name, std::string* error) {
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
    *error = ec.message();
    return false;
  }
  for (const char* extra : {"-journal", "-wal", "-shm"}) {
    auto side = file_;
    side += extra;
    auto side_aside = aside;
    side_aside += extra;
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, side_aside, ec);
  }
  *aside_name = aside.string();
  return true;
}

void preference_store::hold(const std::string& why) {
  // A fault is said when it begins; the changes it holds are said when they are written.
  if (state_ == save_state::saved) {
    log_.error(why);
    next_retry_.reset();
  }
  // Play from a copy lasts until the file is open again.
  if (state_ != save_state::on_copy || db_) state_ = save_state::held;
  if (db_) sqlite3_busy_timeout(db_, kHeldBusyTimeoutMs);
}

bool preference_store::write_held(std::string* error) {
  const bool many = held_.size() + (clear_held_ ? 1 : 0) > 1;
  auto fail = [&] {
    *error = sqlite3_errmsg(db_);
    // A commit refused (a lock, a full disk) leaves its transaction open: it must not hold the
    // file's lock.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (many && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail();
  if (clear_held_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail();
  for (const auto& [key, v] : held_) {
    statement s;
    const char* sql =
        v ? "INSERT OR REPLACE INTO prefs (key, int_value, text_value) VALUES (?, ?, ?)"
          : "DELETE FROM prefs WHERE key = ?";
    if (sqlite3_prepare_v2(db_, sql, -1, &s.s, nullptr) != SQLITE_OK) return fail();
    sqlite3_bind_text(s.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (v) {
      if (auto* i = std::get_if<int>(&*v)) {
        sqlite3_bind_int64(s.s, 2, *i);
        sqlite3_bind_null(s.s, 3);
      } else {
        const auto& t = std::get<std::string>(*v);
        sqlite3_bind_null(s.s, 2);
        sqlite3_bind_text(s.s, 3, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      }
    }
    if (sqlite3_step(s.s) != SQLITE_DONE) return fail();
  }
  if (many && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  held_.clear();
  clear_held_ = false;
  return true;
}

void preference_store::try_held(const std::string& what) {
  if (!db_) {
    // The file was locked, read-only or not there: see whether it takes changes now.
    if (open_file(kHeldBusyTimeoutMs).what != outcome::opened || !writable()) {
      close();
      hold("preference store " + file_.string() + ": cannot " + what +
           " (the file cannot be opened for writing)" + kHeld);
      return;
    }
  }
  const std::string keys = key_list(held_) + (clear_held_ ? " (after deleting every key)" : "");
  std::string error;
  if (!write_held(&error)) {
    hold("preference store " + file_.string() + ": cannot " + what + " (" + error + ")" + kHeld);
    return;
  }
  if (after_write_) after_write_();
  if (state_ == save_state::saved) return;
  log_.info("preference store " + file_.string() + " takes changes again" +
            (keys.empty() ? std::string() : "; the held changes are written: " + keys));
  state_ = save_state::saved;
  next_retry_.reset();
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

void preference_store::retry_if_due(double now) {
  if (state_ == save_state::saved) return;
  if (!next_retry_) {
    next_retry_ = now + retry_seconds;
    return;
  }
  if (now < *next_retry_) return;
  next_retry_ = now + retry_seconds;
  try_held("write the held changes");
}

void preference_store::finish() {
  if (!file_.empty() && (!held_.empty() || clear_held_)) {
    try_held("write the held changes");
    if (!held_.empty() || clear_held_)
      log_.error("preference store " + file_.string() +
                 " closes with changes it could not write (" + key_list(held_) +
                 (clear_held_ ? ", a deletion of every key" : "") + "); they are lost");
  }
  close();
}

void preference_store::reopen() {
  finish();
  values_.clear();
  held_.clear();
  clear_held_ = false;
  state_ = save_state::saved;
  next_retry_.reset();
  if (!file_.empty()) open();
}

void preference_store::change(const std::string& key, std::optional<value> v,
                              const std::string& what) {
  if (v)
    values_[key] = *v;
  else
    values_.erase(key);
  if (file_.empty()) return;
  held_[key] = std::move(v);
  try_held(what);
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
  change(key, v, "write " + key);
}
void preference_store::set_string(const std::string& key, const std::string& v) {
  change(key, v, "write " + key);
}

void preference_store::delete_key(const std::string& key) {
  change(key, std::nullopt, "delete " + key);
}

void preference_store::delete_all() {
  values_.clear();
  if (file_.empty()) return;
  held_.clear();
  clear_held_ = true;
  try_held("delete every key");
}

}  // namespace engine
