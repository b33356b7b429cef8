#include "server/postgres_store.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "protocol/player_name.h"
#include "server/group_committer.h"
#include "server/store_log.h"
#include "server/store_write.h"
#include "server/submission_rules.h"

namespace {

constexpr int writer_count = 4;
constexpr int max_readers = 32;
constexpr long long purge_every_ms = 1000;

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string number(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

// One statement's result, cleared when it goes.
class result {
 public:
  explicit result(PGresult* r) : r_(r) {}
  ~result() { PQclear(r_); }
  result(result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  result(const result&) = delete;
  result& operator=(const result&) = delete;
  bool ok() const {
    const auto s = PQresultStatus(r_);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
  }
  ExecStatusType status() const { return PQresultStatus(r_); }
  int rows() const { return PQntuples(r_); }
  long long changed() const {
    const char* n = PQcmdTuples(r_);
    return n && *n ? std::atoll(n) : 0;
  }
  std::string text(int row, int col) const {
    return std::string(PQgetvalue(r_, row, col), PQgetlength(r_, row, col));
  }
  double real(int row, int col) const { return std::atof(PQgetvalue(r_, row, col)); }
  long long integer(int row, int col) const { return std::atoll(PQgetvalue(r_, row, col)); }
  bool is_null(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }

 private:
  PGresult* r_;
};

// Opens the session afresh when the last call dropped it; false when the server cannot be had.
bool ready(postgres_store::connection& c) {
  if (c.pg && PQstatus(c.pg) == CONNECTION_OK) return true;
  if (c.pg) PQfinish(c.pg);
  c.prepared.clear();
  c.pg = PQconnectdb(c.info.c_str());
  if (PQstatus(c.pg) != CONNECTION_OK) {
    store_log::shared().say(std::string("cannot reach the scoreboard database: ") +
                            PQerrorMessage(c.pg));
    PQfinish(c.pg);
    c.pg = nullptr;
    return false;
  }
  // "already exists, skipping" and its kind say nothing an operator needs.
  PQsetNoticeProcessor(
      c.pg, [](void*, const char*) {}, nullptr);
  for (const char* sql : c.on_open) {
    PGresult* r = PQexec(c.pg, sql);
    PQclear(r);
  }
  return true;
}

// Drops a session that broke or did not answer in time: the next call opens a new one.
void drop(postgres_store::connection& c, const std::string& why) {
  store_log::shared().say("the database " + why + "; its connection is opened again");
  if (c.pg) PQfinish(c.pg);
  c.pg = nullptr;
  c.prepared.clear();
}

// The results of what was just sent, waited for until the connection's deadline: the first
// error, or else the last result; null when the deadline passed or the session broke (which
// drops it).
PGresult* wait_for_result(postgres_store::connection& c) {
  const auto until = std::chrono::steady_clock::now() + c.deadline;
  PGresult* kept = nullptr;
  for (;;) {
    while (PQisBusy(c.pg)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        PQclear(kept);
        drop(c, "did not answer within " + std::to_string(c.deadline.count()) + " ms");
        return nullptr;
      }
      pollfd p{PQsocket(c.pg), POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
      if (!PQconsumeInput(c.pg)) {
        PQclear(kept);
        drop(c, std::string("connection broke: ") + PQerrorMessage(c.pg));
        return nullptr;
      }
    }
    PGresult* r = PQgetResult(c.pg);
    if (!r) break;
    const auto status = PQresultStatus(r);
    const bool failed = status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
    const bool kept_failed =
        kept && PQresultStatus(kept) != PGRES_COMMAND_OK && PQresultStatus(kept) != PGRES_TUPLES_OK;
    if (kept_failed && !failed) {
      PQclear(r);
      continue;
    }
    PQclear(kept);
    kept = r;
  }
  if (!kept || PQstatus(c.pg) != CONNECTION_OK) {
    PQclear(kept);
    drop(c, std::string("connection broke: ") + PQerrorMessage(c.pg));
    return nullptr;
  }
  return kept;
}

// Runs a statement prepared once per connection, within the connection's deadline.
result run(postgres_store::connection& c, const char* sql, const std::vector<std::string>& args) {
  if (!ready(c)) return result(nullptr);
  auto& name = c.prepared[sql];
  if (name.empty()) {
    const std::string fresh = "s" + std::to_string(c.prepared.size());
    if (!PQsendPrepare(c.pg, fresh.c_str(), sql, static_cast<int>(args.size()), nullptr)) {
      c.prepared.erase(sql);
      drop(c, std::string("connection broke: ") + PQerrorMessage(c.pg));
      return result(nullptr);
    }
    result prep(wait_for_result(c));
    if (!prep.ok()) {
      if (c.pg)
        store_log::shared().say(std::string("cannot prepare \"") + sql +
                                "\": " + PQerrorMessage(c.pg));
      c.prepared.erase(sql);
      return result(nullptr);
    }
    name = fresh;
  }
  std::vector<const char*> values;
  for (const auto& a : args) values.push_back(a.c_str());
  if (!PQsendQueryPrepared(c.pg, name.c_str(), static_cast<int>(values.size()), values.data(),
                           nullptr, nullptr, 0)) {
    drop(c, std::string("connection broke: ") + PQerrorMessage(c.pg));
    return result(nullptr);
  }
  return result(wait_for_result(c));
}

bool exec(postgres_store::connection& c, const char* sql) {
  if (!ready(c)) return false;
  if (!PQsendQuery(c.pg, sql)) {
    drop(c, std::string("connection broke: ") + PQerrorMessage(c.pg));
    return false;
  }
  result r(wait_for_result(c));
  if (r.ok()) return true;
  if (c.pg) store_log::shared().say(PQerrorMessage(c.pg));
  return false;
}

// Servers starting together take turns at the schema: the lock lasts until the commit.
const char* const schema =
    "BEGIN; SELECT pg_advisory_xact_lock(7350291);"
    "CREATE TABLE IF NOT EXISTS users (name TEXT PRIMARY KEY, password TEXT NOT NULL, email TEXT "
    "NOT NULL, token_hash TEXT NOT NULL DEFAULT '', registered_ms BIGINT NOT NULL DEFAULT 0);"
    // What names are compared by (submission_rules::name_key): one player a key.
    "ALTER TABLE users ADD COLUMN IF NOT EXISTS name_key TEXT;"
    "CREATE UNIQUE INDEX IF NOT EXISTS users_by_key ON users (name_key);"
    // One row per player and board: the best score, when it was first reached (an order number),
    // and the last accepted score with its time, which the next one is measured against.
    "CREATE TABLE IF NOT EXISTS best_scores (board TEXT NOT NULL, player TEXT NOT NULL, best "
    "DOUBLE PRECISION NOT NULL, reached BIGINT NOT NULL, last_value DOUBLE PRECISION NOT NULL, "
    "last_ms BIGINT NOT NULL, PRIMARY KEY (board, player));"
    "CREATE INDEX IF NOT EXISTS best_scores_rank ON best_scores (board, best DESC, reached);"
    "CREATE SEQUENCE IF NOT EXISTS best_scores_reached;"
    "CREATE TABLE IF NOT EXISTS spent_nonces (api_key TEXT NOT NULL, nonce TEXT NOT NULL, "
    "expires_ms BIGINT NOT NULL, PRIMARY KEY (api_key, nonce));"
    "CREATE INDEX IF NOT EXISTS spent_nonces_expiry ON spent_nonces (expires_ms);"
    // How many players have each best score on a board, kept with every change of a best: a
    // player's rank is a sum over the scores above theirs. A database from before the counts
    // gets them once, from the players' rows.
    "CREATE TABLE IF NOT EXISTS score_counts (board TEXT NOT NULL, level INTEGER NOT NULL, key "
    "DOUBLE PRECISION NOT NULL, players BIGINT NOT NULL, PRIMARY KEY (board, level, key));"
    "INSERT INTO score_counts (board, level, key, players) SELECT board, 0, best, COUNT(*) FROM "
    "best_scores WHERE NOT EXISTS (SELECT 1 FROM score_counts) GROUP BY board, best UNION ALL "
    "SELECT board, 1, floor(best / 32), COUNT(*) FROM best_scores WHERE NOT EXISTS (SELECT 1 "
    "FROM score_counts) GROUP BY 1, 3 UNION ALL SELECT board, 2, 0, COUNT(*) FROM best_scores "
    "WHERE NOT EXISTS (SELECT 1 FROM score_counts) GROUP BY board;"
    "CREATE TABLE IF NOT EXISTS reports (id BIGSERIAL PRIMARY KEY, received_ms BIGINT NOT NULL, "
    "language TEXT NOT NULL, image TEXT NOT NULL, reason TEXT NOT NULL, text TEXT NOT NULL, "
    "version TEXT NOT NULL, player TEXT NOT NULL, address TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS reports_by_player ON reports (player, received_ms);"
    "CREATE INDEX IF NOT EXISTS reports_by_address ON reports (address, received_ms);"
    "COMMIT";

const char* const spend_sql =
    "INSERT INTO spent_nonces (api_key, nonce, expires_ms) VALUES ($1, $2, $3::bigint) ON "
    "CONFLICT DO NOTHING";
// A name, or a key, that is taken refuses the new user.
const char* const add_user_sql =
    "INSERT INTO users (name, password, email, token_hash, registered_ms, name_key) VALUES ($1, "
    "$2, $3, $4, $5::bigint, $6) ON CONFLICT DO NOTHING";
// The player's row rises when the rule allows it...
// (The old best comes from the row as locked, so it is the one this update replaces.)
// One round trip for the usual submission: the owner check ($7: whether to make it, $8: the
// hash of the token sent), the old best as locked, and the rise when the rule allows it. It
// answers one row: whether the name is the sender's, the old best (null: no score yet), the best
// after the update (null: not updated) and, for a name registered with a token, when that was.
// The registration is the name's own, or else that of the registered name it looks like ($9:
// its key), whose player the score then goes to.
const char* const raise_sql =
    "WITH reg AS (SELECT token_hash, registered_ms, name FROM users WHERE $7::boolean AND (name = "
    "$2 OR name_key = $9) ORDER BY name = $2 DESC LIMIT 1), "
    "who AS (SELECT COALESCE((SELECT name FROM reg), $2) AS player), "
    "mine AS (SELECT NOT $7::boolean OR COALESCE((SELECT token_hash = '' OR token_hash = $8 FROM "
    "reg), true) AS ok), "
    "old AS (SELECT best FROM best_scores WHERE board = $1 AND player = (SELECT player FROM who) "
    "FOR UPDATE), "
    "up AS (UPDATE best_scores b SET reached = CASE WHEN $3::float8 > b.best THEN "
    "nextval('best_scores_reached') ELSE b.reached END, best = GREATEST(b.best, $3::float8), "
    "last_value = $3::float8, last_ms = $4::bigint FROM old, mine WHERE mine.ok AND b.board = $1 "
    "AND b.player = (SELECT player FROM who) AND (NOT $6::boolean OR $3::float8 <= b.last_value + "
    "1 + GREATEST(0, $4::bigint - b.last_ms) * $5::float8) RETURNING b.best) "
    "SELECT (SELECT ok FROM mine), (SELECT best FROM old), (SELECT best FROM up), (SELECT "
    "registered_ms FROM reg WHERE token_hash <> ''), (SELECT player FROM who)";
// ...and a first score makes it.
const char* const first_sql =
    "INSERT INTO best_scores (board, player, best, reached, last_value, last_ms) SELECT $1, $2, "
    "$3::float8, nextval('best_scores_reached'), $3::float8, $4::bigint WHERE NOT $5::boolean OR "
    "$3::float8 <= $6::float8 ON CONFLICT DO NOTHING RETURNING best";
// A batch's changes of the counts in two statements, whatever their number: arrays of boards,
// levels, keys and changes, in the order of the keys (so writers take the rows in one order).
const char* const count_sql =
    "INSERT INTO score_counts (board, level, key, players) SELECT * FROM unnest($1::text[], "
    "$2::int[], $3::float8[], $4::bigint[]) ON CONFLICT (board, level, key) DO UPDATE SET "
    "players = score_counts.players + excluded.players";
const char* const uncount_sql =
    "DELETE FROM score_counts WHERE players <= 0 AND (board, level, key) IN (SELECT * FROM "
    "unnest($1::text[], $2::int[], $3::float8[]))";
// One statement: the player's row, then the counts above it in bands and within its band
// (32 bests wide: $3), the ties reached earlier, and the board's players.
const char* const rank_sql =
    "SELECT b.best, (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = $1 AND "
    "level = 1 AND key > floor(b.best / $3::float8)) + (SELECT COALESCE(SUM(players), 0) FROM "
    "score_counts WHERE board = $1 AND level = 0 AND key > b.best AND key < (floor(b.best / "
    "$3::float8) + 1) * $3::float8), (SELECT COUNT(*) FROM best_scores WHERE board = $1 AND best "
    "= b.best AND reached < b.reached), (SELECT COALESCE(SUM(players), 0) FROM score_counts "
    "WHERE board = $1 AND level = 2), b.reached FROM best_scores b WHERE b.board = $1 AND b.player "
    "= $2";
const char* const reports_today_sql =
    "SELECT (SELECT COUNT(*) FROM reports WHERE $1 <> '' AND player = $1 AND received_ms > "
    "$3::bigint), (SELECT COUNT(*) FROM reports WHERE $2 <> '' AND address = $2 AND received_ms > "
    "$3::bigint)";
const char* const add_report_sql =
    "INSERT INTO reports (received_ms, language, image, reason, text, version, player, address) "
    "VALUES ($1::bigint, $2, $3, $4, $5, $6, $7, $8)";
const char* const registered_sql =
    "SELECT token_hash, registered_ms FROM users WHERE name = $1 OR name_key = $2 ORDER BY name = "
    "$1 DESC LIMIT 1";
// The opt-out marker's row is nobody's: kept, never listed.
const char* const top_sql =
    "SELECT player, best FROM best_scores WHERE board = $1 AND player <> $3 ORDER BY best DESC, "
    "reached LIMIT $2::int";

// A text[] literal: each item in double quotes, its quotes and backslashes escaped.
std::string text_array(const std::vector<std::string>& items) {
  std::string out = "{";
  for (const auto& item : items) {
    if (out.size() > 1) out += ',';
    out += '"';
    for (char ch : item) {
      if (ch == '"' || ch == '\\') out += '\\';
      out += ch;
    }
    out += '"';
  }
  return out + "}";
}

}  // namespace

// Names registered before names had keys get theirs, under the schema's lock. Where two old
// names share a key, the first registered keeps it and the other stays without one: it still
// takes its own scores by its exact name, and no new name can take its key.
bool postgres_store::fill_name_keys(connection& c) {
  if (!exec(c, "BEGIN")) return false;
  run(c, "SELECT pg_advisory_xact_lock(7350291)", {});
  auto rows =
      run(c, "SELECT name FROM users WHERE name_key IS NULL ORDER BY registered_ms, name", {});
  if (!rows.ok()) return exec(c, "ROLLBACK"), false;
  std::vector<std::string> names, keys;
  std::set<std::string> seen;
  for (int i = 0; i < rows.rows(); ++i) {
    auto key = submission_rules::name_key(rows.text(i, 0));
    if (!seen.insert(key).second) continue;
    names.push_back(rows.text(i, 0));
    keys.push_back(std::move(key));
  }
  if (!names.empty() &&
      !run(c,
           "UPDATE users u SET name_key = v.k FROM unnest($1::text[], $2::text[]) AS v(n, k) "
           "WHERE u.name = v.n AND NOT EXISTS (SELECT 1 FROM users w WHERE w.name_key = v.k)",
           {text_array(names), text_array(keys)})
           .ok())
    return exec(c, "ROLLBACK"), false;
  return exec(c, "COMMIT");
}

postgres_store::connection::~connection() {
  if (pg) PQfinish(pg);
}

std::unique_ptr<postgres_store::connection> postgres_store::connect(
    std::string* error, std::vector<const char*> on_open) {
  auto c = std::make_unique<connection>();
  c->on_open = std::move(on_open);
  // Opening a session is bounded too: a server that takes the connection and says nothing does
  // not hold the caller for ever.
  const auto seconds = std::max<long long>(
      2, std::chrono::duration_cast<std::chrono::seconds>(options_.deadline).count());
  c->info = url_ + (url_.find('?') == std::string::npos ? "?" : "&") +
            "connect_timeout=" + std::to_string(seconds);
  c->deadline = options_.deadline;
  if (!ready(*c)) {
    if (error) *error = "cannot reach the scoreboard database at " + url_;
    return nullptr;
  }
  return c;
}

bool postgres_store::open_writers(const open_options& options, std::string* error) {
  auto pause = std::chrono::seconds(1);
  for (long long tries = 1;; ++tries) {
    writers_.clear();
    for (int i = 0; i < writer_count; ++i) {
      auto c = connect(error);
      if (!c) break;
      writers_.push_back(std::move(c));
    }
    if (writers_.size() == static_cast<std::size_t>(writer_count)) return true;
    if (!options.wait_for_database) return false;
    std::fprintf(stderr,
                 "scoreboard: waiting for the database (try %lld); trying again in %lld s\n", tries,
                 static_cast<long long>(pause.count()));
    std::this_thread::sleep_for(pause);
    pause = std::min<std::chrono::seconds>(pause * 2, std::chrono::seconds(10));
  }
}

std::unique_ptr<postgres_store> postgres_store::open(const std::string& url, std::string* error,
                                                     const open_options& options) {
  std::unique_ptr<postgres_store> s(new postgres_store);
  s->url_ = url;
  s->options_ = options;
  postgres_store* self = s.get();
  s->readers_ = std::make_unique<reader_pool<connection>>(max_readers, [self] {
    // A reader writes only reads' nonces, which need not wait for the disk.
    return self->connect(nullptr, {"SET synchronous_commit TO off"});
  });
  if (!s->open_writers(options, error)) return nullptr;
  if (!exec(*s->writers_[0], schema) || !s->fill_name_keys(*s->writers_[0])) {
    if (error) *error = "cannot set up the scoreboard database";
    return nullptr;
  }
  s->last_purge_ms_.assign(writer_count, 0);
  s->committer_ = std::make_unique<group_committer>(
      writer_count, 1024, [self](int w, const std::vector<group_committer::write*>& batch) {
        auto& c = *self->writers_[w];
        c.touched.clear();
        if (!exec(c, "BEGIN")) {
          self->writes_failing_ = true;
          return false;
        }
        bool clean = true;
        for (auto* x : batch) clean = (*x)(w) != group_committer::result::failed && clean;
        clean = self->apply_counts(c) && clean;
        // A failed statement spoils the whole transaction: nothing of the batch is kept.
        if (!clean) {
          exec(c, "ROLLBACK");
          self->writes_failing_ = true;
          return false;
        }
        const long long now = now_ms();
        if (w == 0 && now - self->last_purge_ms_[0] > purge_every_ms) {
          // A bounded bite each time: one large delete would hold the batch up.
          run(c,
              "DELETE FROM spent_nonces WHERE ctid = ANY(ARRAY(SELECT ctid FROM spent_nonces "
              "WHERE expires_ms < $1::bigint LIMIT 20000))",
              {std::to_string(now)});
          self->last_purge_ms_[0] = now;
        }
        if (exec(c, "COMMIT")) {
          self->writes_failing_ = false;
          self->forget_tops(c.touched);
          c.touched.clear();
          return true;
        }
        exec(c, "ROLLBACK");
        self->writes_failing_ = true;
        return false;
      });
  return s;
}

postgres_store::~postgres_store() {
  committer_.reset();
}

void postgres_store::write(std::optional<nonce> n, std::function<outcome(connection&)> body,
                           done_fn done) {
  submit_write(
      *committer_,
      [this, n = std::move(n), body = std::move(body)](int w) {
        auto& c = *writers_[w];
        if (n) {
          auto r = run(c, spend_sql, {n->api_key, n->value, std::to_string(n->expires_ms)});
          if (!r.ok()) return outcome::failed;
          if (r.changed() == 0) return outcome::replayed;
        }
        return body ? body(c) : outcome::done;
      },
      std::move(done));
}

void postgres_store::add_user_async(user u, std::optional<nonce> n, done_fn done) {
  write(
      std::move(n),
      [u = std::move(u)](connection& c) {
        auto r = run(c, add_user_sql,
                     {u.name, u.password_hash, u.email, u.token_hash,
                      std::to_string(u.registered_ms), submission_rules::name_key(u.name)});
        if (!r.ok()) return outcome::failed;
        return r.changed() == 1 ? outcome::done : outcome::refused;
      },
      std::move(done));
}

score_store::outcome postgres_store::raise(connection& c, score s) {
  const std::string checked = s.checked ? "t" : "f";
  auto up = run(
      c, raise_sql,
      {s.board, s.user, number(s.value), std::to_string(s.now_ms), number(s.per_ms), checked,
       s.token_hash ? "t" : "f", s.token_hash.value_or(""), submission_rules::name_key(s.user)});
  if (!up.ok() || up.rows() != 1) return outcome::failed;
  if (up.text(0, 0) != "t") return outcome::not_theirs;
  s.user = up.text(0, 4);  // a look-alike spelling of the player's own name goes to that name
  if (!up.is_null(0, 1)) {
    if (up.is_null(0, 2)) return outcome::refused;
    const double old_best = up.real(0, 1);
    if (s.value > old_best) {
      count_move(c.counts, s.board, old_best, s.value);
      c.touched.insert(s.board);
    }
    return outcome::done;
  }
  // A first score on the board. Its player's token vouches for a registered name's: a player who
  // has played long starts a new board with the count they have made.
  if (s.token_hash && !up.is_null(0, 3)) s.first_max = std::numeric_limits<double>::max();
  auto ins = run(
      c, first_sql,
      {s.board, s.user, number(s.value), std::to_string(s.now_ms), checked, number(s.first_max)});
  if (!ins.ok()) return outcome::failed;
  if (ins.rows() != 1) return outcome::refused;
  count_move(c.counts, s.board, std::nullopt, s.value);
  c.touched.insert(s.board);
  return outcome::done;
}

bool postgres_store::apply_counts(connection& c) {
  // Array literals: each board in double quotes, its quotes and backslashes escaped.
  std::string boards = "{", levels = "{", keys = "{", changes = "{";
  std::string gone_boards = "{", gone_levels = "{", gone_keys = "{";
  auto append = [](std::string& list, const std::string& item) {
    if (list.size() > 1) list += ',';
    list += item;
  };
  auto quoted = [](const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
      if (ch == '"' || ch == '\\') out += '\\';
      out += ch;
    }
    return out + '"';
  };
  bool any = false, any_gone = false;
  for (const auto& [key, change] : c.counts) {
    if (change == 0) continue;
    any = true;
    append(boards, quoted(key.board));
    append(levels, std::to_string(key.level));
    append(keys, number(key.key));
    append(changes, std::to_string(change));
    if (change < 0) {
      any_gone = true;
      append(gone_boards, quoted(key.board));
      append(gone_levels, std::to_string(key.level));
      append(gone_keys, number(key.key));
    }
  }
  c.counts.clear();
  if (!any) return true;
  bool ok = run(c, count_sql, {boards + '}', levels + '}', keys + '}', changes + '}'}).ok();
  if (ok && any_gone)
    ok = run(c, uncount_sql, {gone_boards + '}', gone_levels + '}', gone_keys + '}'}).ok();
  return ok;
}

std::optional<score_store::standing> postgres_store::rank(const std::string& board,
                                                          const std::string& player, bool* failed) {
  *failed = false;
  if (player == protocol::player_name::opted_out) return std::nullopt;  // nobody's row
  auto c = readers_->borrow();
  if (!c) return *failed = true, std::nullopt;
  std::optional<standing> out;
  auto r = run(*c, rank_sql, {board, player, number(band_width)});
  if (!r.ok()) {
    *failed = true;
  } else if (r.rows() == 1) {
    out = standing{r.integer(0, 1) + r.integer(0, 2) + 1, r.integer(0, 3), r.real(0, 0)};
    auto m = run(*c, "SELECT best, reached FROM best_scores WHERE board = $1 AND player = $2",
                 {board, protocol::player_name::opted_out});
    if (!m.ok())
      *failed = true, out.reset();
    else if (m.rows() == 1)
      *out = without_opted_out(*out, out->value, r.integer(0, 4), m.real(0, 0), m.integer(0, 1));
  }
  readers_->give_back(std::move(c));
  return out;
}

void postgres_store::add_report_async(report r, std::optional<nonce> n, done_fn done) {
  write(
      std::move(n),
      [r = std::move(r)](connection& c) {
        auto today = run(c, reports_today_sql,
                         {r.user, r.address, std::to_string(r.received_ms - 86'400'000)});
        if (!today.ok() || today.rows() != 1) return outcome::failed;
        if (today.integer(0, 0) >= max_reports_a_day || today.integer(0, 1) >= max_reports_a_day)
          return outcome::refused;
        auto ins = run(c, add_report_sql,
                       {std::to_string(r.received_ms), r.language, r.image, r.reason, r.text,
                        r.version, r.user, r.address});
        return ins.ok() ? outcome::done : outcome::failed;
      },
      std::move(done));
}

std::optional<std::vector<score_store::report_group>> postgres_store::report_groups() {
  return readers_->with([&](connection& c) -> std::optional<std::vector<report_group>> {
    auto r = run(c, "SELECT language, image, reason, text FROM reports ORDER BY id DESC", {});
    if (!r.ok()) return std::nullopt;
    std::vector<std::array<std::string, 4>> rows;
    for (int i = 0; i < r.rows(); ++i)
      rows.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2), r.text(i, 3)});
    return group_reports(rows);
  });
}

void postgres_store::add_score_async(score s, std::optional<nonce> n, done_fn done) {
  write(
      std::move(n), [this, s = std::move(s)](connection& c) { return raise(c, s); },
      std::move(done));
}

score_store::outcome postgres_store::spend(const nonce& n) {
  return readers_->with([&](connection& c) {
    auto r = run(c, spend_sql, {n.api_key, n.value, std::to_string(n.expires_ms)});
    if (!r.ok()) return outcome::failed;
    // About once a second one of the spenders takes a bounded bite of the expired ones.
    const long long now = now_ms();
    long long last = reads_purged_ms_;
    if (now - last > purge_every_ms && reads_purged_ms_.compare_exchange_strong(last, now))
      run(c,
          "DELETE FROM spent_nonces WHERE ctid = ANY(ARRAY(SELECT ctid FROM spent_nonces WHERE "
          "expires_ms < $1::bigint LIMIT 20000))",
          {std::to_string(now)});
    return r.changed() == 1 ? outcome::done : outcome::replayed;
  });
}

std::optional<std::vector<score_store::ranked>> postgres_store::top(const std::string& board,
                                                                    int max) {
  const auto now = std::chrono::steady_clock::now();
  std::uint64_t generation = 0;
  if (options_.top_cache.count() > 0) {
    std::lock_guard lock(top_mutex_);
    const auto it = top_cache_.find(board);
    if (it != top_cache_.end() && now - it->second.read_at < options_.top_cache &&
        max <= it->second.max)
      return std::vector<ranked>(
          it->second.rows.begin(),
          it->second.rows.begin() +
              std::min<std::ptrdiff_t>(max, static_cast<std::ptrdiff_t>(it->second.rows.size())));
    generation = top_generation_[board];
  }
  // The longest list a client may ask for is read and kept, so that shorter ones come from it.
  const int read = options_.top_cache.count() > 0 ? std::max(max, 100) : max;
  auto rows = readers_->with([&](connection& c) -> std::optional<std::vector<ranked>> {
    auto r = run(c, top_sql, {board, std::to_string(read), protocol::player_name::opted_out});
    if (!r.ok()) return std::nullopt;
    std::vector<ranked> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back({r.text(i, 0), r.real(i, 1)});
    return out;
  });
  if (!rows) return rows;
  if (options_.top_cache.count() > 0) {
    std::lock_guard lock(top_mutex_);
    if (top_generation_[board] == generation) top_cache_[board] = {*rows, read, now};
  }
  if (static_cast<int>(rows->size()) > max) rows->resize(static_cast<std::size_t>(max));
  return rows;
}

void postgres_store::forget_tops(const std::set<std::string>& boards) {
  if (boards.empty() || options_.top_cache.count() == 0) return;
  std::lock_guard lock(top_mutex_);
  for (const auto& b : boards) {
    ++top_generation_[b];
    top_cache_.erase(b);
  }
}

std::optional<double> postgres_store::best(const std::string& board, const std::string& player) {
  return readers_->with([&](connection& c) -> std::optional<double> {
    auto r =
        run(c, "SELECT best FROM best_scores WHERE board = $1 AND player = $2", {board, player});
    if (!r.ok() || r.rows() == 0) return std::nullopt;
    return r.real(0, 0);
  });
}

std::optional<score_store::registration> postgres_store::registered(const std::string& name) {
  return readers_->with([&](connection& c) -> std::optional<registration> {
    auto r = run(c, registered_sql, {name, submission_rules::name_key(name)});
    if (!r.ok() || r.rows() == 0) return std::nullopt;
    return registration{r.text(0, 0), r.integer(0, 1)};
  });
}

score_store::health postgres_store::check_health(std::chrono::milliseconds deadline) {
  health h;
  auto c = readers_->borrow_within(deadline);
  if (c) {
    const auto usual = c->deadline;
    c->deadline = std::min(usual, deadline);
    h.reads = run(*c, "SELECT 1", {}).ok();
    c->deadline = usual;
    readers_->give_back(std::move(c));
  }
  h.writes = h.reads && !writes_failing_;
  if (!h.reads)
    h.why = "the database does not answer";
  else if (!h.writes)
    h.why = "the last writes could not be committed";
  return h;
}

long long postgres_store::user_count() {
  return readers_->with([&](connection& c) {
    auto r = run(c, "SELECT COUNT(*) FROM users", {});
    return r.ok() && r.rows() == 1 ? r.integer(0, 0) : 0LL;
  });
}

bool postgres_store::bulk_load(const std::vector<user>& users, const std::vector<score>& scores) {
  // COPY streams the rows in; the best scores land unchecked, one row per player and board.
  auto c = readers_->borrow();
  if (!c) return false;
  auto copy = [&](const char* sql, auto&& each_line, std::size_t count) {
    {
      result start(PQexec(c->pg, sql));
      if (start.status() != PGRES_COPY_IN) return false;
    }
    std::string buffer;
    for (std::size_t i = 0; i < count; ++i) {
      each_line(i, buffer);
      if (buffer.size() > (1 << 20)) {
        if (PQputCopyData(c->pg, buffer.data(), static_cast<int>(buffer.size())) != 1) return false;
        buffer.clear();
      }
    }
    if (!buffer.empty() &&
        PQputCopyData(c->pg, buffer.data(), static_cast<int>(buffer.size())) != 1)
      return false;
    if (PQputCopyEnd(c->pg, nullptr) != 1) return false;
    bool ok = true;
    while (PGresult* r = PQgetResult(c->pg)) {
      ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
    }
    return ok;
  };
  // The preload's names and boards are the benchmark's own: plain text without tabs or escapes.
  bool ok = copy(
      "COPY users (name, password, email, token_hash, registered_ms, name_key) FROM STDIN",
      [&](std::size_t i, std::string& out) {
        const auto& u = users[i];
        out += u.name + '\t' + u.password_hash + '\t' + u.email + '\t' + u.token_hash + '\t' +
               std::to_string(u.registered_ms) + '\t' + submission_rules::name_key(u.name) + '\n';
      },
      users.size());
  ok = ok && copy(
                 "COPY best_scores (board, player, best, reached, last_value, last_ms) FROM STDIN",
                 [&](std::size_t i, std::string& out) {
                   const auto& s = scores[i];
                   out += s.board + '\t' + s.user + '\t' + number(s.value) + '\t' +
                          std::to_string(i + 1) + '\t' + number(s.value) + '\t' +
                          std::to_string(s.now_ms) + '\n';
                 },
                 scores.size());
  for (const auto& sc : scores) count_move(c->counts, sc.board, std::nullopt, sc.value);
  ok = ok && apply_counts(*c);
  ok = ok && exec(*c,
                  "SELECT setval('best_scores_reached', GREATEST((SELECT MAX(reached) FROM "
                  "best_scores), 1))");
  readers_->give_back(std::move(c));
  return ok;
}

bool postgres_store::bulk_loaded() {
  // Rows copied in are not yet marked visible to all: until a vacuum does, every count of ties
  // in a rank reads each tie's row besides its index entry. (Autovacuum gets there later.)
  return readers_->with([](connection& c) {
    return exec(c, "VACUUM (ANALYZE) users") && exec(c, "VACUUM (ANALYZE) best_scores") &&
           exec(c, "VACUUM (ANALYZE) score_counts");
  });
}

long long postgres_store::commits() const {
  return committer_->batches();
}

double postgres_store::band_of(double best) {
  return std::floor(best / band_width);
}

void postgres_store::count_move(count_changes& c, const std::string& board,
                                const std::optional<double>& from, double to) {
  if (from && *from == to) return;
  if (from) {
    --c[{board, 0, *from}];
    --c[{board, 1, band_of(*from)}];
  } else {
    ++c[{board, 2, 0}];
  }
  ++c[{board, 0, to}];
  ++c[{board, 1, band_of(to)}];
}
