#include "server/sqlite_store.h"

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "protocol/player_name.h"
#include "server/group_committer.h"
#include "server/store_log.h"
#include "server/store_write.h"
#include "server/submission_rules.h"
#include "server/wal_write_buffer.h"

namespace {

constexpr int max_readers = 32;
constexpr long long purge_every_ms = 1000;

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A statement prepared once per connection and kept: `statement` borrows it, binds, steps and
// resets it when done.
class statement {
 public:
  statement(sqlite_store::connection& c, const char* sql) : db_(c.db) {
    auto& slot = c.prepared[sql];
    if (!slot &&
        sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK) {
      store_log::shared().say(std::string("cannot prepare \"") + sql +
                              "\": " + sqlite3_errmsg(c.db));
      slot = nullptr;
    }
    s_ = slot;
  }
  ~statement() { reset(); }
  statement(const statement&) = delete;
  statement& operator=(const statement&) = delete;
  void reset() {
    if (!s_) return;
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  statement& text(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    return *this;
  }
  statement& real(int i, double v) {
    sqlite3_bind_double(s_, i, v);
    return *this;
  }
  statement& integer(int i, long long v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  int step() { return s_ ? sqlite3_step(s_) : SQLITE_ERROR; }
  // Runs a write; true when it ran (changed rows or not).
  bool run() {
    const bool ok = step() == SQLITE_DONE;
    changes_ = sqlite3_changes(db_);
    reset();
    return ok;
  }
  int changes() const { return changes_; }
  std::string column_text(int i) const {
    const auto* p = sqlite3_column_text(s_, i);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(s_, i)) : "";
  }
  double column_real(int i) const { return sqlite3_column_double(s_, i); }
  long long column_integer(int i) const { return sqlite3_column_int64(s_, i); }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
  int changes_ = 0;
};

bool exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  store_log::shared().say(message ? message : sqlite3_errmsg(db));
  sqlite3_free(message);
  return false;
}

// Whether a query of the set-up finds a row.
bool finds(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* q = nullptr;
  bool found = sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK &&
               sqlite3_step(q) == SQLITE_ROW;
  sqlite3_finalize(q);
  return found;
}

bool has_table(sqlite3* db, const std::string& name) {
  return finds(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '" + name + "'");
}

bool has_column(sqlite3* db, const std::string& table, const std::string& column) {
  return finds(db,
               "SELECT 1 FROM pragma_table_info('" + table + "') WHERE name = '" + column + "'");
}

const char* const schema =
    "CREATE TABLE IF NOT EXISTS users (name TEXT PRIMARY KEY, password TEXT NOT NULL, email TEXT "
    "NOT NULL);"
    // One row per player and board: the best score, when it was first reached (an order number),
    // and the last accepted score with its time, which the next one is measured against.
    "CREATE TABLE IF NOT EXISTS best_scores (board TEXT NOT NULL, player TEXT NOT NULL, best REAL "
    "NOT NULL, reached INTEGER NOT NULL, last_value REAL NOT NULL, last_ms INTEGER NOT NULL, "
    "PRIMARY KEY (board, player)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS best_scores_rank ON best_scores (board, best DESC, reached);"
    "CREATE TABLE IF NOT EXISTS spent_nonces (api_key TEXT NOT NULL, nonce TEXT NOT NULL, "
    "expires_ms INTEGER NOT NULL, PRIMARY KEY (api_key, nonce)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS spent_nonces_expiry ON spent_nonces (expires_ms);"
    "CREATE TABLE IF NOT EXISTS reports (id INTEGER PRIMARY KEY, received_ms INTEGER NOT NULL, "
    "language TEXT NOT NULL, image TEXT NOT NULL, reason TEXT NOT NULL, text TEXT NOT NULL, "
    "version TEXT NOT NULL, player TEXT NOT NULL, address TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS reports_by_player ON reports (player, received_ms);"
    "CREATE INDEX IF NOT EXISTS reports_by_address ON reports (address, received_ms);";

// Names registered before names had keys get theirs. Where two old names share a key, the first
// registered keeps it and the other stays without one: it still takes its own scores by its exact
// name, and no new name can take its key.
bool fill_name_keys(sqlite3* db) {
  sqlite3_stmt* q = nullptr;
  sqlite3_stmt* set = nullptr;
  bool ok =
      exec(db, "BEGIN") &&
      sqlite3_prepare_v2(db, "SELECT rowid, name FROM users WHERE name_key IS NULL ORDER BY rowid",
                         -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "UPDATE OR IGNORE users SET name_key = ? WHERE rowid = ?", -1, &set,
                         nullptr) == SQLITE_OK;
  while (ok && sqlite3_step(q) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
    const std::string key = submission_rules::name_key(name ? name : "");
    sqlite3_bind_text(set, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(set, 2, sqlite3_column_int64(q, 0));
    ok = sqlite3_step(set) == SQLITE_DONE;
    sqlite3_reset(set);
  }
  sqlite3_finalize(q);
  sqlite3_finalize(set);
  return exec(db, ok ? "COMMIT" : "ROLLBACK") && ok;
}

// A file of an earlier version kept every submission as a row and the apps' secrets in a table:
// the best of each player moves to its row, and the secrets go (keys come from configuration).
bool upgrade(sqlite3* db) {
  if (!has_column(db, "users", "token_hash") &&
      !exec(db, "ALTER TABLE users ADD COLUMN token_hash TEXT NOT NULL DEFAULT ''"))
    return false;
  if (!has_column(db, "users", "registered_ms") &&
      !exec(db, "ALTER TABLE users ADD COLUMN registered_ms INTEGER NOT NULL DEFAULT 0"))
    return false;
  if (has_table(db, "scores") &&
      !exec(db,
            "BEGIN;"
            "INSERT INTO best_scores (board, player, best, reached, last_value, last_ms) "
            "SELECT game, user, MAX(value), MIN(id), MAX(value), 0 FROM scores WHERE true "
            "GROUP BY game, user ON CONFLICT DO NOTHING;"
            "DROP TABLE scores; COMMIT"))
    return false;
  if (!has_column(db, "users", "name_key") &&
      !exec(db, "ALTER TABLE users ADD COLUMN name_key TEXT"))
    return false;
  if (!exec(db, "CREATE UNIQUE INDEX IF NOT EXISTS users_by_key ON users (name_key)") ||
      !fill_name_keys(db))
    return false;
  // The players' counts per best went to memory (see rank_index), made from the rows at open.
  return exec(db, "DROP TABLE IF EXISTS apps; DROP TABLE IF EXISTS score_counts");
}

sqlite3* open_connection(const std::string& file, const char* layer = nullptr) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, layer) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 10000);
  // A larger cache: the index of a million players stays in memory.
  exec(db, "PRAGMA cache_size=-65536");
  return db;
}

const char* const spend_sql =
    "INSERT INTO spent_nonces (api_key, nonce, expires_ms) VALUES (?, ?, ?) ON CONFLICT DO NOTHING";
// A name, or a key, that is taken refuses the new user.
const char* const add_user_sql =
    "INSERT INTO users (name, password, email, token_hash, registered_ms, name_key) VALUES (?, ?, "
    "?, ?, ?, ?) ON CONFLICT DO NOTHING";
// The player's row rises when the rule allows it...
const char* const raise_sql =
    "UPDATE best_scores SET reached = CASE WHEN ?3 > best THEN ?6 ELSE reached END, "
    "best = MAX(best, ?3), last_value = ?3, last_ms = ?4 "
    "WHERE board = ?1 AND player = ?2 AND "
    "(NOT ?7 OR ?3 <= last_value + 1 + MAX(0, ?4 - last_ms) * ?5)";
// ...and a first score makes it.
const char* const first_sql =
    "INSERT INTO best_scores (board, player, best, reached, last_value, last_ms) "
    "SELECT ?1, ?2, ?3, ?4, ?3, ?5 WHERE NOT ?6 OR ?3 <= ?7 ON CONFLICT DO NOTHING";
const char* const standing_sql =
    "SELECT best, reached FROM best_scores WHERE board = ? AND player = ?";
const char* const reports_today_sql =
    "SELECT (SELECT COUNT(*) FROM reports WHERE ?1 <> '' AND player = ?1 AND received_ms > ?3), "
    "(SELECT COUNT(*) FROM reports WHERE ?2 <> '' AND address = ?2 AND received_ms > ?3)";
const char* const add_report_sql =
    "INSERT INTO reports (received_ms, language, image, reason, text, version, player, address) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
// The registration of the name itself, or else of the one it looks like.
const char* const registered_sql =
    "SELECT token_hash, registered_ms, name FROM (SELECT token_hash, registered_ms, name, 0 AS o "
    "FROM users WHERE name = ?1 UNION ALL SELECT token_hash, registered_ms, name, 1 FROM users "
    "WHERE name_key = ?2) ORDER BY o LIMIT 1";
// The opt-out marker's row is nobody's: kept, never listed.
const char* const top_sql =
    "SELECT player, best FROM best_scores WHERE board = ? AND player <> ? ORDER BY best DESC, "
    "reached LIMIT ?";

}  // namespace

void sqlite_store::connection::close() {
  for (auto& [sql, s] : prepared) sqlite3_finalize(s);
  prepared.clear();
  sqlite3_close(db);
  db = nullptr;
}

std::unique_ptr<sqlite_store> sqlite_store::open(const std::string& file, std::string* error,
                                                 int restart_frames) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  // Created for its owner alone: the file holds password hashes and e-mail addresses. SQLite gives
  // its -wal and -shm files the same permissions.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return fail("cannot open the scoreboard database " + file);
  ::close(fd);
  std::unique_ptr<sqlite_store> s(new sqlite_store);
  s->file_ = file;
  s->restart_frames_ = restart_frames;
  // One server process a file: a second one on the same database stops here, at once. (An
  // flock is apart from SQLite's own locks.)
  s->lock_fd_ = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (s->lock_fd_ < 0 || ::flock(s->lock_fd_, LOCK_EX | LOCK_NB) != 0)
    return fail("another scoreboard server is using " + file +
                ": a SQLite file serves one server process; for more, use PostgreSQL");
  // The writer's log goes out one system call a commit (see wal_write_buffer).
  s->writer_.db = open_connection(file, wal_write_buffer::install());
  if (!s->writer_.db) return fail("cannot open the scoreboard database " + file);
  // What the writer waits for (the copier's pass and the readers, at a restart of the log) ends
  // within a few milliseconds; SQLite's own waits, of 1, 2, 5, 10, 15, 20 and 25 ms, one after
  // another, made each restart hold every answer up for 35 to 50 ms. It looks again every 0.1 ms,
  // for 10 s at most.
  sqlite3_busy_handler(
      s->writer_.db,
      [](void*, int tries) {
        if (tries >= 100'000) return 0;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return 1;
      },
      nullptr);
  // The writer reads the file through a mapping, without a system call or a copy a page. Its
  // cache is small on purpose: it holds the pages a batch changes and the trees' upper levels
  // (some 6 MB at a million players), while a cache that kept every page read copied each one
  // in and grew for as long as the server ran, and at a million players the slowest answers
  // took a fifth longer.
  exec(s->writer_.db, "PRAGMA cache_size=-16384; PRAGMA mmap_size=1073741824");
  // WAL lets the readers go on while the writer commits; FULL syncs the log at every commit, so
  // an acknowledged write survives a crash of the machine, not only of the process. Small pages
  // (for a new file): a submission changes three pages at random places, and each changed page
  // is written to the log and again to the file.
  if (!exec(s->writer_.db,
            "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
            "PRAGMA wal_autocheckpoint=0") ||
      !exec(s->writer_.db, schema) || !upgrade(s->writer_.db))
    return fail("cannot set up the scoreboard database " + file);
  {
    statement q(s->writer_, "SELECT COALESCE(MAX(reached), 0) + 1 FROM best_scores");
    if (q.step() == SQLITE_ROW) s->next_reached_ = q.column_integer(0);
  }
  if (!s->load_ranks()) return fail("cannot read the players' scores from " + file);
  // The writer learns the log's length at each commit (see restart_log).
  sqlite3_wal_hook(
      s->writer_.db,
      [](void* self, sqlite3*, const char*, int frames) {
        static_cast<sqlite_store*>(self)->log_frames_ = frames;
        return SQLITE_OK;
      },
      s.get());
  // The writer's commits leave their disk sync to the thread that acknowledges them, which syncs
  // the log through a descriptor of its own (a sync of the file reaches what any descriptor
  // wrote). The log exists since the schema's first write; its name in its folder is made
  // durable here, once.
  s->wal_fd_ = ::open((file + "-wal").c_str(), O_RDWR | O_CLOEXEC);
  if (s->wal_fd_ < 0) return fail("cannot open the log of the scoreboard database " + file);
  {
    const auto folder = std::filesystem::absolute(file).parent_path();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) ::close(dir);
    if (!synced) return fail("cannot sync the folder of the scoreboard database " + file);
  }
  s->readers_ = std::make_unique<reader_pool<connection>>(max_readers,
                                                          [file]() -> std::unique_ptr<connection> {
                                                            auto c = std::make_unique<connection>();
                                                            c->db = open_connection(file);
                                                            if (!c->db) return nullptr;
                                                            // No mapping for readers: a reader that
                                                            // finds the log changed since its last
                                                            // read drops its whole mapping and
                                                            // faults every page in again, which
                                                            // cost more than reading them.
                                                            exec(c->db, "PRAGMA query_only=1");
                                                            return c;
                                                          });
  s->checkpointer_.db = open_connection(file);
  s->hurrier_.db = open_connection(file);
  if (!s->checkpointer_.db || !s->hurrier_.db)
    return fail("cannot open the scoreboard database " + file);
  s->checkpoint_thread_ = std::thread([self = s.get()] { self->checkpoint_loop(false); });
  s->hurry_thread_ = std::thread([self = s.get()] { self->checkpoint_loop(true); });
  sqlite_store* self = s.get();
  s->committer_ = std::make_unique<group_committer>(
      1, 4096,
      [self](int, const std::vector<group_committer::write*>& batch) {
        sqlite3* db = self->writer_.db;
        if (!exec(db, "BEGIN IMMEDIATE")) {
          self->writes_failing_ = true;
          return false;
        }
        self->moved_.clear();
        for (auto* w : batch) (*w)(0);
        const long long now = now_ms();
        if (now - self->last_purge_ms_ > purge_every_ms) {
          // A bounded bite each time: one large delete would hold the batch up.
          statement purge(self->writer_,
                          "DELETE FROM spent_nonces WHERE (api_key, nonce) IN (SELECT api_key, "
                          "nonce FROM spent_nonces WHERE expires_ms < ? LIMIT 5000)");
          purge.integer(1, now).run();
          self->last_purge_ms_ = now;
        }
        bool committed;
        {
          // The log goes out now, before readers see the batch; its disk sync runs beside the
          // next batch (make_durable below), before any write of this one is acknowledged.
          wal_write_buffer::deferred_syncs later;
          committed = exec(db, "COMMIT");
        }
        if (!committed) {
          // A commit that failed on a full disk or an I/O error has rolled back already.
          if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
          self->moved_.clear();
          self->writes_failing_ = true;
          return false;
        }
        self->writes_failing_ = false;
        // Readers see the batch from here on, and so do the ranks; its writes are acknowledged
        // only after the log's sync that follows.
        self->ranks_.apply(self->moved_);
        self->moved_.clear();
        self->restart_log();
        return true;
      },
      [self] {
        // A failed sync may have dropped the log's pages, and a later sync that succeeds says
        // nothing of them: from the first failure on, no write is acknowledged again.
        if (self->log_sync_failed_) return false;
        if (::fdatasync(self->wal_fd_) == 0) return true;
        store_log::shared().say("cannot sync the log of " + self->file_ + ": " +
                                std::strerror(errno) + "; writes fail from now on");
        self->log_sync_failed_ = true;
        return false;
      });
  return s;
}

bool sqlite_store::load_ranks() {
  // In the index's own order, so each board's chunks fill one after another.
  statement q(writer_,
              "SELECT board, best, reached FROM best_scores ORDER BY board, best DESC, reached");
  std::vector<rank_index::change> some;
  int rc;
  while ((rc = q.step()) == SQLITE_ROW) {
    some.push_back({q.column_text(0), std::nullopt, {q.column_real(1), q.column_integer(2)}});
    if (some.size() == 65536) {
      ranks_.apply(some);
      some.clear();
    }
  }
  ranks_.apply(some);
  return rc == SQLITE_DONE;
}

void sqlite_store::checkpoint_loop(bool hurrying) {
  // The copy runs on what time the request path leaves: at the same priority it took the cores
  // from the writer and the threads that answer, and the slowest answers waited for it. Once the
  // log is past its bound, though, a second copier catches up at their priority, pass after pass
  // (see restart_log). (A thread that has given up its priority cannot take it back.)
  sched_param idle{};
  if (!hurrying && sched_setscheduler(0, SCHED_IDLE, &idle) != 0)
    std::fprintf(stderr, "scoreboard: the log's copier runs at the request path's priority: %s\n",
                 std::strerror(errno));
  auto& db = hurrying ? hurrier_ : checkpointer_;
  std::unique_lock lock(checkpoint_mutex_);
  while (!stopping_) {
    if (hurrying)
      checkpoint_wake_.wait(lock, [this] { return stopping_ || catching_up_; });
    else
      checkpoint_wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stopping_; });
    if (stopping_) break;
    if (standing_aside_) {
      // The writer is restarting the log: no pass begins meanwhile.
      checkpoint_wake_.wait_for(lock, std::chrono::milliseconds(1));
      continue;
    }
    lock.unlock();
    // PASSIVE copies what no reader still needs, beside the writer, without waiting for anyone.
    // Often, in small bites: each copy ends with a sync of the database file, and a large one
    // holds up the sync of the writer's next commit behind it. Under a steady load the log is
    // never found empty, so it would only grow: past restart_frames_ the copiers catch up, and
    // the writer, between two batches, copies the little that is left (RESTART, a moment's wait
    // for the readers and for a pass) and its next batch starts the log again from its
    // beginning. (Both copiers at once: the one that finds the other in a pass skips its turn.)
    int log = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(db.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied) ==
        SQLITE_OK)
      copied_frames_ = copied;
    lock.lock();
  }
}

void sqlite_store::restart_log() {
  if (log_frames_ <= restart_frames_) return;
  // The writer's restart copies what the copier has not: at a million players, with the copier
  // given no time by the requests, most of the log, which held every answer up for 40 to 65 ms
  // (the slowest thousandth of them). So first the copier catches up, beside the writer, and the
  // restart waits only once a small part is left.
  const int left = log_frames_ - copied_frames_;
  if (left > std::max(64, restart_frames_ / 128) && log_frames_ <= 4 * restart_frames_) {
    if (!catching_up_.exchange(true)) {
      std::lock_guard lock(checkpoint_mutex_);
      checkpoint_wake_.notify_all();
    }
    return;
  }
  // Busy while the copier is in a pass: the next batch tries again. A log four times too long
  // means the copier gets no time even so (the cores are all taken by requests); the writer then
  // waits for it, which gives it the cores, rather than let the log grow without end. The wait
  // has one deadline in all, however long each try waits for the readers.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The copier stands aside once its pass is done, or it would take the log's lock again and
  // again before the writer's next look.
  catching_up_ = false;
  standing_aside_ = true;
  for (;;) {
    const int rc =
        sqlite3_wal_checkpoint_v2(writer_.db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    if (rc != SQLITE_BUSY) copied_frames_ = 0;
    if (rc != SQLITE_BUSY || log_frames_ <= 4 * restart_frames_ ||
        std::chrono::steady_clock::now() > give_up)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  standing_aside_ = false;
}

sqlite_store::~sqlite_store() {
  {
    std::lock_guard lock(checkpoint_mutex_);
    stopping_ = true;
  }
  checkpoint_wake_.notify_all();
  if (checkpoint_thread_.joinable()) checkpoint_thread_.join();
  if (hurry_thread_.joinable()) hurry_thread_.join();
  committer_.reset();
  if (wal_fd_ >= 0) ::close(wal_fd_);
  if (readers_) readers_->clear();
  // The lock goes last: closing any descriptor of the file drops this process's SQLite locks too.
  writer_.close();
  checkpointer_.close();
  hurrier_.close();
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

void sqlite_store::write(std::optional<nonce> n, std::function<outcome(connection&)> body,
                         done_fn done) {
  submit_write(
      *committer_,
      [this, n = std::move(n), body = std::move(body)](int) {
        if (n) {
          statement spend(writer_, spend_sql);
          if (!spend.text(1, n->api_key).text(2, n->value).integer(3, n->expires_ms).run())
            return outcome::failed;
          if (spend.changes() == 0) return outcome::replayed;
        }
        return body ? body(writer_) : outcome::done;
      },
      std::move(done));
}

void sqlite_store::add_user_async(user u, std::optional<nonce> n, done_fn done) {
  write(
      std::move(n),
      [u = std::move(u)](connection& c) {
        statement ins(c, add_user_sql);
        ins.text(1, u.name).text(2, u.password_hash).text(3, u.email).text(4, u.token_hash);
        if (!ins.integer(5, u.registered_ms).text(6, submission_rules::name_key(u.name)).run())
          return outcome::failed;
        return ins.changes() == 1 ? outcome::done : outcome::refused;
      },
      std::move(done));
}

score_store::outcome sqlite_store::raise(connection& c, score s) {
  if (s.token_hash) {
    std::optional<registration> reg;
    std::string registered_name;
    statement q(c, registered_sql);
    const std::string key = submission_rules::name_key(s.user);  // bound, so kept past the step
    q.text(1, s.user).text(2, key);
    const int rc = q.step();
    if (rc == SQLITE_ROW) {
      reg = registration{q.column_text(0), q.column_integer(1)};
      registered_name = q.column_text(2);
    } else if (rc != SQLITE_DONE) {
      return outcome::failed;
    }
    if (const auto o = vet(s, reg); o != outcome::done) return o;
    if (reg) s.user = registered_name;  // a look-alike spelling of the player's own name
  }
  std::optional<rank_index::key> old;
  {
    statement q(c, standing_sql);
    q.text(1, s.board).text(2, s.user);
    const int rc = q.step();
    if (rc == SQLITE_ROW)
      old = rank_index::key{q.column_real(0), q.column_integer(1)};
    else if (rc != SQLITE_DONE)
      return outcome::failed;
  }
  const long long reached = next_reached_++;
  if (old) {
    statement up(c, raise_sql);
    up.text(1, s.board).text(2, s.user).real(3, s.value).integer(4, s.now_ms).real(5, s.per_ms);
    if (!up.integer(6, reached).integer(7, s.checked).run()) return outcome::failed;
    if (up.changes() == 0) return outcome::refused;
    if (s.value > old->best) moved_.push_back({s.board, old, {s.value, reached}});
    return outcome::done;
  }
  statement ins(c, first_sql);
  ins.text(1, s.board).text(2, s.user).real(3, s.value).integer(4, reached).integer(5, s.now_ms);
  if (!ins.integer(6, s.checked).real(7, s.first_max).run()) return outcome::failed;
  if (ins.changes() == 0) return outcome::refused;
  moved_.push_back({s.board, std::nullopt, {s.value, reached}});
  return outcome::done;
}

void sqlite_store::add_score_async(score s, std::optional<nonce> n, done_fn done) {
  write(
      std::move(n), [this, s = std::move(s)](connection& c) { return raise(c, s); },
      std::move(done));
}

score_store::outcome sqlite_store::spend(const nonce& n) {
  return spent_.spend(n.api_key, n.value, n.expires_ms, now_ms()) ? outcome::done
                                                                  : outcome::replayed;
}

std::optional<std::vector<score_store::ranked>> sqlite_store::top(const std::string& board,
                                                                  int max) {
  return readers_->with([&](connection& c) -> std::optional<std::vector<ranked>> {
    std::vector<ranked> out;
    statement q(c, top_sql);
    static const std::string marker = protocol::player_name::opted_out;  // outlives the step
    q.text(1, board).text(2, marker).integer(3, max);
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) out.push_back({q.column_text(0), q.column_real(1)});
    if (rc != SQLITE_DONE) return std::nullopt;
    return out;
  });
}

std::optional<score_store::standing> sqlite_store::rank(const std::string& board,
                                                        const std::string& player, bool* failed) {
  *failed = false;
  if (player == protocol::player_name::opted_out) return std::nullopt;  // nobody's row
  auto c = readers_->borrow();
  if (!c) return *failed = true, std::nullopt;
  auto key_of = [&](const std::string& who) -> std::optional<rank_index::key> {
    statement at(*c, standing_sql);
    at.text(1, board).text(2, who);
    const int rc = at.step();
    if (rc == SQLITE_ROW) return rank_index::key{at.column_real(0), at.column_integer(1)};
    if (rc != SQLITE_DONE) *failed = true;
    return std::nullopt;
  };
  std::optional<standing> out;
  if (const auto k = key_of(player)) {
    if (const auto p = ranks_.find(board, *k)) {
      out = standing{p->rank, p->players, k->best};
      static const std::string nobody = protocol::player_name::opted_out;
      if (const auto marker = key_of(nobody))
        *out = without_opted_out(*out, k->best, k->reached, marker->best, marker->reached);
    } else {
      *failed = true;  // a row the index never heard of
    }
  }
  readers_->give_back(std::move(c));
  if (*failed) return std::nullopt;
  return out;
}

void sqlite_store::add_report_async(report r, std::optional<nonce> n, done_fn done) {
  write(
      std::move(n),
      [r = std::move(r)](connection& c) {
        {
          statement today(c, reports_today_sql);
          today.text(1, r.user).text(2, r.address).integer(3, r.received_ms - 86'400'000);
          if (today.step() != SQLITE_ROW) return outcome::failed;
          if (today.column_integer(0) >= max_reports_a_day ||
              today.column_integer(1) >= max_reports_a_day)
            return outcome::refused;
        }
        statement ins(c, add_report_sql);
        ins.integer(1, r.received_ms).text(2, r.language).text(3, r.image).text(4, r.reason);
        ins.text(5, r.text).text(6, r.version).text(7, r.user).text(8, r.address);
        return ins.run() ? outcome::done : outcome::failed;
      },
      std::move(done));
}

namespace {
std::optional<std::vector<score_store::report_group>> read_reports(
    sqlite_store::connection& c, std::vector<score_store::report_group> (*group)(
                                     const std::vector<std::array<std::string, 4>>&)) {
  std::vector<std::array<std::string, 4>> rows;
  statement q(c, "SELECT language, image, reason, text FROM reports ORDER BY id DESC");
  int rc;
  while ((rc = q.step()) == SQLITE_ROW)
    rows.push_back({q.column_text(0), q.column_text(1), q.column_text(2), q.column_text(3)});
  if (rc != SQLITE_DONE) return std::nullopt;
  return group(rows);
}
}  // namespace

std::optional<std::vector<score_store::report_group>> sqlite_store::report_groups() {
  return readers_->with([&](connection& c) { return read_reports(c, &group_reports); });
}

std::optional<std::vector<score_store::report_group>> sqlite_store::reports_in(
    const std::string& file, std::string* error) {
  connection c;
  if (sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    if (error) *error = "cannot open the scoreboard database " + file;
    return std::nullopt;
  }
  sqlite3_busy_timeout(c.db, 10000);
  auto out = read_reports(c, &group_reports);
  if (!out && error) *error = "cannot read the reports from " + file + ": " + sqlite3_errmsg(c.db);
  return out;
}

std::string sqlite_store::top_plan() {
  return readers_->with([&](connection& c) {
    std::string plan;
    static const std::string explain = std::string("EXPLAIN QUERY PLAN ") + top_sql;
    statement q(c, explain.c_str());
    while (q.step() == SQLITE_ROW) plan += q.column_text(3) + "\n";
    return plan;
  });
}

std::optional<double> sqlite_store::best(const std::string& board, const std::string& player) {
  return readers_->with([&](connection& c) -> std::optional<double> {
    statement q(c, "SELECT best FROM best_scores WHERE board = ? AND player = ?");
    q.text(1, board).text(2, player);
    if (q.step() == SQLITE_ROW) return q.column_real(0);
    return std::nullopt;
  });
}

std::optional<score_store::registration> sqlite_store::registered(const std::string& name) {
  return readers_->with([&](connection& c) -> std::optional<registration> {
    statement q(c, registered_sql);
    const std::string key = submission_rules::name_key(name);  // bound, so kept past the step
    q.text(1, name).text(2, key);
    if (q.step() == SQLITE_ROW) return registration{q.column_text(0), q.column_integer(1)};
    return std::nullopt;
  });
}

score_store::health sqlite_store::check_health(std::chrono::milliseconds) {
  // Reads are local and quick; a disk that is full, or a log that failed its sync, takes no
  // writes.
  health h;
  h.reads = readers_->with([](connection& c) {
    statement q(c, "SELECT 1");
    return q.step() == SQLITE_ROW;
  });
  struct statvfs disk {};
  const auto folder = std::filesystem::path(file_).parent_path();
  const bool room = ::statvfs(folder.empty() ? "." : folder.c_str(), &disk) != 0 ||
                    static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize >= (1u << 20);
  h.writes = !log_sync_failed_ && !writes_failing_ && room;
  if (!h.reads)
    h.why = "the database cannot be read";
  else if (log_sync_failed_)
    h.why = "the database's log could not be synced; writes fail until a restart";
  else if (!room)
    h.why = "the database's disk is full";
  else if (writes_failing_)
    h.why = "the last writes could not be committed";
  return h;
}

long long sqlite_store::user_count() {
  return readers_->with([&](connection& c) {
    statement q(c, "SELECT COUNT(*) FROM users");
    return q.step() == SQLITE_ROW ? q.column_integer(0) : 0LL;
  });
}

bool sqlite_store::bulk_load(const std::vector<user>& users, const std::vector<score>& scores) {
  // The preload goes through the writer in chunks of its own transactions.
  constexpr std::size_t chunk = 20000;
  bool ok = true;
  for (std::size_t at = 0; ok && at < std::max(users.size(), scores.size()); at += chunk) {
    ok = committer_->run([&](int) {
      for (std::size_t i = at; i < std::min(users.size(), at + chunk); ++i) {
        const auto& u = users[i];
        statement ins(writer_, add_user_sql);
        ins.text(1, u.name).text(2, u.password_hash).text(3, u.email).text(4, u.token_hash);
        if (!ins.integer(5, u.registered_ms).text(6, submission_rules::name_key(u.name)).run())
          return group_committer::result::failed;
      }
      for (std::size_t i = at; i < std::min(scores.size(), at + chunk); ++i)
        if (raise(writer_, scores[i]) == outcome::failed) return group_committer::result::failed;
      return group_committer::result::done;
    }) == group_committer::result::done;
  }
  return ok;
}

long long sqlite_store::commits() const {
  return committer_->batches();
}
