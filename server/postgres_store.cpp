#include "server/postgres_store.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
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
  result& operator=(result&& o) noexcept {
    std::swap(r_, o.r_);
    return *this;
  }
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
    const std::string fresh = "s" + std::to_string(++c.named);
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

// One statement of a pipeline: its text, prepared once per connection, and its arguments.
struct step {
  const char* sql;
  std::vector<std::string> args;
};

// The next result of a pipeline (null: the end of one statement's results), waited for until
// `until`; false when the session broke or the deadline passed, which drops it.
bool next_result(postgres_store::connection& c, std::chrono::steady_clock::time_point until,
                 PGresult** out) {
  while (PQisBusy(c.pg)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      drop(c, "did not answer within " + std::to_string(c.deadline.count()) + " ms");
      return false;
    }
    pollfd p{PQsocket(c.pg), POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    if (!PQconsumeInput(c.pg)) {
      drop(c, std::string("connection broke: ") + PQerrorMessage(c.pg));
      return false;
    }
  }
  *out = PQgetResult(c.pg);
  if (PQstatus(c.pg) != CONNECTION_OK) {
    PQclear(*out);
    drop(c, std::string("connection broke: ") + PQerrorMessage(c.pg));
    return false;
  }
  return true;
}

// Sends the steps at once and waits for all their results, one round trip within the
// connection's deadline: a result a step. Outside a transaction begun by one of them they are one
// transaction of their own, committed at their end. A step that fails fails the steps after it
// (their results are errors) and, outside such a transaction, undoes the steps before it. Null
// when the session broke or passed the deadline (which drops it).
std::optional<std::vector<result>> pipeline(postgres_store::connection& c,
                                            const std::vector<step>& steps) {
  if (!ready(c)) return std::nullopt;
  auto broke = [&c] {
    drop(c, std::string("connection broke: ") + PQerrorMessage(c.pg));
    return std::nullopt;
  };
  if (!PQenterPipelineMode(c.pg)) return broke();
  // What was sent, in order: each step, after its statement's preparation when it is new here.
  std::vector<std::pair<std::size_t, bool>> sent;  // (step, whether its preparation)
  std::vector<const char*> values;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto& st = steps[i];
    auto [at, fresh] = c.prepared.try_emplace(st.sql);
    if (fresh) {
      at->second = "s" + std::to_string(++c.named);
      if (!PQsendPrepare(c.pg, at->second.c_str(), st.sql, static_cast<int>(st.args.size()),
                         nullptr))
        return broke();
      sent.emplace_back(i, true);
    }
    values.clear();
    for (const auto& a : st.args) values.push_back(a.c_str());
    if (!PQsendQueryPrepared(c.pg, at->second.c_str(), static_cast<int>(values.size()),
                             values.data(), nullptr, nullptr, 0))
      return broke();
    sent.emplace_back(i, false);
  }
  if (!PQpipelineSync(c.pg)) return broke();
  const auto until = std::chrono::steady_clock::now() + c.deadline;
  std::vector<result> out;
  for (std::size_t i = 0; i < steps.size(); ++i) out.emplace_back(nullptr);
  bool told = false;  // the first failure is logged, not the ones it caused
  for (const auto& [i, preparing] : sent) {
    PGresult* r = nullptr;
    if (!next_result(c, until, &r)) return std::nullopt;
    result got(r);
    if (!got.ok() && got.status() != PGRES_PIPELINE_ABORTED && !told) {
      told = true;
      store_log::shared().say(std::string(preparing ? "cannot prepare \"" : "cannot run \"") +
                              steps[i].sql + "\": " + PQresultErrorMessage(r));
    }
    if (preparing) {
      if (!got.ok()) c.prepared.erase(steps[i].sql);
    } else {
      out[i] = std::move(got);
    }
    // Each statement's results end with a null.
    PGresult* end = nullptr;
    do {
      if (!next_result(c, until, &end)) return std::nullopt;
      PQclear(end);
    } while (end);
  }
  PGresult* sync = nullptr;
  if (!next_result(c, until, &sync)) return std::nullopt;
  const bool synced = PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
  PQclear(sync);
  if (!synced || !PQexitPipelineMode(c.pg)) return broke();
  return out;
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
    // The players' counts per best that servers before the feed of moves kept in the database
    // go: each server now ranks from its own memory. A server from before, still running, then
    // fails its writes and its ranks rather than leave them miscounted.
    "DROP TABLE IF EXISTS score_counts;"
    // The feed of moves (see the class's comment): one row per change of a best, and the number
    // of the last, in a row of its own that each batch takes with its last statement.
    "CREATE TABLE IF NOT EXISTS score_moves (seq BIGINT PRIMARY KEY, board TEXT NOT NULL, "
    "from_best DOUBLE PRECISION, from_reached BIGINT, to_best DOUBLE PRECISION NOT NULL, "
    "to_reached BIGINT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS score_moves_head (only_row BOOLEAN PRIMARY KEY DEFAULT true CHECK "
    "(only_row), seq BIGINT NOT NULL);"
    "INSERT INTO score_moves_head (seq) VALUES (0) ON CONFLICT DO NOTHING;"
    "CREATE TABLE IF NOT EXISTS reports (id BIGSERIAL PRIMARY KEY, received_ms BIGINT NOT NULL, "
    "language TEXT NOT NULL, image TEXT NOT NULL, reason TEXT NOT NULL, text TEXT NOT NULL, "
    "version TEXT NOT NULL, player TEXT NOT NULL, address TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS reports_by_player ON reports (player, received_ms);"
    "CREATE INDEX IF NOT EXISTS reports_by_address ON reports (address, received_ms);"
    "COMMIT";

// The nonces of a batch's writes: those it answers are new.
const char* const spend_many_sql =
    "INSERT INTO spent_nonces (api_key, nonce, expires_ms) SELECT * FROM unnest($1::text[], "
    "$2::text[], $3::bigint[]) ON CONFLICT DO NOTHING RETURNING api_key, nonce";
// A name, or a key, that is taken refuses the new user.
const char* const add_user_sql =
    "INSERT INTO users (name, password, email, token_hash, registered_ms, name_key) VALUES ($1, "
    "$2, $3, $4, $5::bigint, $6) ON CONFLICT DO NOTHING";
// All the scores of a batch in one statement, one player a board among them. Each score (its
// number in the arrays: i), its nonce new, goes through the owner check ($7: whether to make it,
// $8: the hash of the token sent) against the name's registration, or else that of the registered
// name it looks like ($9: its key), whose player the score then goes to; then the player's row,
// locked, rises when the rule allows it, or a first score makes it (at most $10, unless the token
// vouches for a registered name). Each answers one row: whether the name is the sender's, the
// player, the old best and when it was reached (null: no score yet), the best after the update and
// when that was reached (null: not updated), and when a first score made its row (null: it did
// not).
const char* const raise_many_sql =
    "WITH q0 AS (SELECT * FROM unnest($1::text[], $2::text[], $3::float8[], $4::bigint[], "
    "$5::float8[], $6::boolean[], $7::boolean[], $8::text[], $9::text[], $10::float8[], "
    "$11::text[], $12::text[], $13::bigint[]) WITH ORDINALITY AS q(board, name, value, now_ms, "
    "per_ms, checked, vet, token, key, first_max, nonce_key, nonce, expires_ms, i)), "
    // Each score's nonce ($11 to $13: null for none), spent in the same statement: a score whose
    // nonce was spent before goes no further and answers no row.
    "spent AS (INSERT INTO spent_nonces (api_key, nonce, expires_ms) SELECT nonce_key, nonce, "
    "expires_ms FROM q0 WHERE nonce_key IS NOT NULL ON CONFLICT DO NOTHING RETURNING api_key, "
    "nonce), "
    "q AS (SELECT q0.* FROM q0 WHERE q0.nonce_key IS NULL OR EXISTS (SELECT 1 FROM spent s WHERE "
    "s.api_key = q0.nonce_key AND s.nonce = q0.nonce)), "
    // The name's own row when there is one; only then is its key looked up.
    "reg AS (SELECT q.i, COALESCE(e.name, k.name) AS name, COALESCE(e.token_hash, k.token_hash) "
    "AS token_hash FROM q LEFT JOIN users e ON q.vet AND e.name = q.name LEFT JOIN LATERAL "
    "(SELECT name, token_hash FROM users WHERE q.vet AND e.name IS NULL AND name_key = q.key) k "
    "ON true WHERE e.name IS NOT NULL OR k.name IS NOT NULL), "
    "w AS (SELECT q.*, COALESCE(reg.name, q.name) AS player, (NOT q.vet OR reg.name IS NULL OR "
    "reg.token_hash = '' OR reg.token_hash = q.token) AS ok, COALESCE(reg.token_hash <> '', "
    "false) AS vouched FROM q LEFT JOIN reg ON reg.i = q.i), "
    "old AS (SELECT w.i, b.best, b.reached FROM w JOIN best_scores b ON b.board = w.board AND "
    "b.player = w.player WHERE w.ok FOR UPDATE OF b), "
    "up AS (UPDATE best_scores b SET reached = CASE WHEN w.value > b.best THEN "
    "nextval('best_scores_reached') ELSE b.reached END, best = GREATEST(b.best, w.value), "
    "last_value = w.value, last_ms = w.now_ms FROM w JOIN old ON old.i = w.i WHERE b.board = "
    "w.board AND b.player = w.player AND (NOT w.checked OR w.value <= b.last_value + 1 + "
    "GREATEST(0, w.now_ms - b.last_ms) * w.per_ms) RETURNING w.i, b.best, b.reached), "
    "ins AS (INSERT INTO best_scores (board, player, best, reached, last_value, last_ms) SELECT "
    "w.board, w.player, w.value, nextval('best_scores_reached'), w.value, w.now_ms FROM w WHERE "
    "w.ok AND NOT EXISTS (SELECT 1 FROM old WHERE old.i = w.i) AND (NOT w.checked OR w.vouched "
    "OR w.value <= w.first_max) ORDER BY w.i ON CONFLICT DO NOTHING RETURNING board, player, "
    "reached) "
    "SELECT w.i, w.ok, w.player, old.best, old.reached, up.best, up.reached, ins.reached FROM w "
    "LEFT JOIN old ON old.i = w.i LEFT JOIN up ON up.i = w.i LEFT JOIN ins ON ins.board = "
    "w.board AND ins.player = w.player ORDER BY w.i";
// A batch's moves in one statement, numbered after the last: the head's row stays locked until
// the batch commits, so that the numbers follow the order of the commits. $1 the number of moves,
// then their boards, old keys (null: a first score) and new keys.
const char* const moves_sql =
    "WITH h AS (UPDATE score_moves_head SET seq = seq + $1::bigint RETURNING seq - $1::bigint AS "
    "base) INSERT INTO score_moves (seq, board, from_best, from_reached, to_best, to_reached) "
    "SELECT h.base + m.i, m.board, m.fb, m.fr, m.tb, m.tr FROM h, unnest($2::text[], "
    "$3::float8[], $4::bigint[], $5::float8[], $6::bigint[]) WITH ORDINALITY AS m(board, fb, fr, "
    "tb, tr, i)";
// The feed after move $1 (at most $5 of them: a range, which a plan made once for any $1 reads on
// the index), with the head's number (kind 0), and of the same moment the rows of the players
// asked for ($2: their boards, $3: their names; kind 2, numbered as asked) and the opted-out
// marker's on their boards ($4; kind 3). A hole in the moves means the index is to be made again.
const char* const feed_sql =
    "SELECT 0 AS kind, seq, NULL::text, NULL::float8, NULL::bigint, NULL::float8, NULL::bigint "
    "FROM score_moves_head UNION ALL SELECT 1, seq, board, from_best, from_reached, to_best, "
    "to_reached FROM score_moves WHERE seq > $1::bigint AND seq <= $1::bigint + $5::bigint UNION "
    "ALL SELECT 2, q.i, b.board, b.best, "
    "b.reached, NULL, NULL FROM unnest($2::text[], $3::text[]) WITH ORDINALITY AS q(board, "
    "player, i) JOIN best_scores b ON b.board = q.board AND b.player = q.player UNION ALL SELECT "
    "3, 0, board, best, reached, NULL, NULL FROM best_scores WHERE board = ANY($2::text[]) AND "
    "player = $4";
// The moves every server has had time to read, a bounded bite at a time; rows another server's
// sweep holds are left to it.
const char* const unmove_sql =
    "DELETE FROM score_moves WHERE seq = ANY(ARRAY(SELECT seq FROM score_moves WHERE seq <= "
    "$1::bigint ORDER BY seq LIMIT 5000 FOR UPDATE SKIP LOCKED))";
// A report, unless its player or address has sent `max_reports_a_day` ($10) since $9.
const char* const add_report_sql =
    "INSERT INTO reports (received_ms, language, image, reason, text, version, player, address) "
    "SELECT $1::bigint, $2, $3, $4, $5, $6, $7, $8 WHERE (SELECT COUNT(*) FROM reports WHERE $7 "
    "<> '' AND player = $7 AND received_ms > $9::bigint) < $10::bigint AND (SELECT COUNT(*) FROM "
    "reports WHERE $8 <> '' AND address = $8 AND received_ms > $9::bigint) < $10::bigint";
const char* const purge_sql =
    // A bounded bite each time: one large delete would hold the batch up.
    "DELETE FROM spent_nonces WHERE ctid = ANY(ARRAY(SELECT ctid FROM spent_nonces WHERE "
    "expires_ms < $1::bigint LIMIT 20000 FOR UPDATE SKIP LOCKED))";
const char* const registered_sql =
    "SELECT token_hash, registered_ms FROM users WHERE name = $1 OR name_key = $2 ORDER BY name = "
    "$1 DESC LIMIT 1";
// The opt-out marker's row is nobody's: kept, never listed.
const char* const top_sql =
    "SELECT player, best FROM best_scores WHERE board = $1 AND player <> $3 ORDER BY best DESC, "
    "reached LIMIT $2::int";

// One item of a text[] literal: in double quotes, its quotes and backslashes escaped.
std::string quoted(const std::string& item) {
  std::string out = "\"";
  for (char ch : item) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + '"';
}

// A text[] literal: each item quoted.
std::string text_array(const std::vector<std::string>& items) {
  std::string out = "{";
  for (const auto& item : items) {
    if (out.size() > 1) out += ',';
    out += quoted(item);
  }
  return out + "}";
}

// An array literal of numbers or booleans, as they are written.
std::string plain_array(const std::vector<std::string>& items) {
  std::string out = "{";
  for (const auto& item : items) {
    if (out.size() > 1) out += ',';
    out += item;
  }
  return out + "}";
}

// The step that writes a batch's moves to the feed, if it has any.
void add_move_step(const std::vector<rank_index::change>& moves, std::vector<step>& steps) {
  if (moves.empty()) return;
  std::vector<std::string> boards, from_bests, from_reached, to_bests, to_reached;
  for (const auto& m : moves) {
    boards.push_back(m.board);
    from_bests.push_back(m.from ? number(m.from->best) : "NULL");
    from_reached.push_back(m.from ? std::to_string(m.from->reached) : "NULL");
    to_bests.push_back(number(m.to.best));
    to_reached.push_back(std::to_string(m.to.reached));
  }
  steps.push_back({moves_sql,
                   {std::to_string(moves.size()), text_array(boards), plain_array(from_bests),
                    plain_array(from_reached), plain_array(to_bests), plain_array(to_reached)}});
}

bool all_ok(const std::optional<std::vector<result>>& results) {
  return results &&
         std::all_of(results->begin(), results->end(), [](const result& r) { return r.ok(); });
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

bool postgres_store::open_writer(const open_options& options, std::string* error) {
  auto pause = std::chrono::seconds(1);
  for (long long tries = 1;; ++tries) {
    // The writer commits without waiting for the disk, so the rows it changed are free for the
    // other servers' writers at once; the syncer's commit, which does wait, makes them durable.
    writer_ = connect(error, {"SET synchronous_commit TO off"});
    syncer_ = writer_ ? connect(error) : nullptr;
    if (writer_ && syncer_) return true;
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
  if (!s->open_writer(options, error)) return nullptr;
  if (!exec(*s->writer_, schema) || !s->fill_name_keys(*s->writer_)) {
    if (error) *error = "cannot set up the scoreboard database";
    return nullptr;
  }
  // Spends from many requests at once share their round trips: the requests that come while a
  // batch is on its way gather for the next, which goes at once only when eight have (two
  // batches on their way at most).
  s->spends_ = std::make_unique<request_batcher<nonce, std::optional<outcome>>>(
      2, 8, 256, [self](const std::vector<const nonce*>& b) { return self->spend_many(b); });
  s->committer_ = std::make_unique<group_committer>(
      1, 1024,
      [self](int, const std::vector<group_committer::write*>& batch) {
        auto& c = *self->writer_;
        c.batch.clear();
        c.touched.clear();
        c.moves.clear();
        for (auto* x : batch) (*x)(0);  // each hands its part to the batch
        const bool written = self->write_batch(c);
        c.batch.clear();
        c.moves.clear();
        self->writes_failing_ = !written;
        if (written) self->forget_tops(c.touched);
        return written;
      },
      [self] { return self->make_durable(); });
  // The ranks' index, made now so that a database that cannot give it is known at the start.
  if (!s->readers_->with([self](connection& c) { return self->load_places(c); })) {
    if (error) *error = "cannot read the players' rows from the scoreboard database";
    return nullptr;
  }
  s->feed_thread_ = std::thread([self] { self->feed_loop(); });
  s->sweep_thread_ = std::thread([self] { self->sweep_loop(); });
  return s;
}

postgres_store::~postgres_store() {
  {
    std::lock_guard lock(asked_mutex_);
    stopping_ = true;
  }
  asked_wake_.notify_all();
  swept_wake_.notify_all();
  if (feed_thread_.joinable()) feed_thread_.join();
  if (sweep_thread_.joinable()) sweep_thread_.join();
  committer_.reset();
}

void postgres_store::enqueue(pending p, done_fn done) {
  auto found = std::make_shared<outcome>(outcome::failed);
  p.found = found;
  committer_->submit(
      [this, p = std::move(p)](int) mutable {
        writer_->batch.push_back(std::move(p));
        return group_committer::result::done;
      },
      [found, done = std::move(done)](group_committer::result r) {
        done(r == group_committer::result::failed ? outcome::failed : *found);
      });
}

void postgres_store::add_user_async(user u, std::optional<nonce> n, done_fn done) {
  pending p;
  p.key = submission_rules::name_key(u.name);
  p.what = std::move(u);
  p.n = std::move(n);
  enqueue(std::move(p), std::move(done));
}

void postgres_store::add_score_async(score s, std::optional<nonce> n, done_fn done) {
  pending p;
  p.key = submission_rules::name_key(s.user);
  p.what = std::move(s);
  p.n = std::move(n);
  enqueue(std::move(p), std::move(done));
}

void postgres_store::add_report_async(report r, std::optional<nonce> n, done_fn done) {
  pending p;
  p.what = std::move(r);
  p.n = std::move(n);
  enqueue(std::move(p), std::move(done));
}

bool postgres_store::write_batch(connection& c) {
  // A transaction of its own: round trips that need the last one's answers go in one.
  bool begun = false;
  auto give_up = [&] {
    if (begun && c.pg) exec(c, "ROLLBACK");
    return false;
  };
  // The writes whose nonces are new, in the batch's order. A nonce twice in one batch is a
  // replay the second time. A score's nonce is spent by the scores' own statement; the others'
  // (users, reports) in a round trip of their own first.
  std::vector<pending*> live;
  {
    std::vector<pending*> with;
    std::vector<std::string> keys, values, expiries;
    std::set<std::pair<std::string, std::string>> seen;
    for (auto& p : c.batch) {
      if (!p.n) continue;
      if (!seen.emplace(p.n->api_key, p.n->value).second) {
        *p.found = outcome::replayed;
        continue;
      }
      if (std::holds_alternative<score>(p.what)) continue;
      with.push_back(&p);
      keys.push_back(p.n->api_key);
      values.push_back(p.n->value);
      expiries.push_back(std::to_string(p.n->expires_ms));
    }
    std::set<std::pair<std::string, std::string>> fresh;
    if (!with.empty()) {
      auto r = pipeline(
          c, {{"BEGIN", {}},
              {spend_many_sql, {text_array(keys), text_array(values), plain_array(expiries)}}});
      begun = r && (*r)[0].ok();
      if (!all_ok(r)) return give_up();
      const auto& spent = (*r)[1];
      for (int i = 0; i < spent.rows(); ++i) fresh.emplace(spent.text(i, 0), spent.text(i, 1));
    }
    for (auto& p : c.batch) {
      if (*p.found == outcome::replayed) continue;
      if (!p.n || std::holds_alternative<score>(p.what) || fresh.count({p.n->api_key, p.n->value}))
        live.push_back(&p);
      else
        *p.found = outcome::replayed;
    }
  }

  // The users first, then the scores (one statement for as many as have each their own player
  // and board; a second player's score on the same board goes to the next), then the reports.
  std::vector<step> steps;
  if (!begun) steps.push_back({"BEGIN", {}});
  std::vector<std::pair<pending*, std::size_t>> singles;  // a write and its step
  std::vector<std::vector<pending*>> rounds;              // each one statement of scores
  for (auto* p : live) {
    if (const auto* u = std::get_if<user>(&p->what)) {
      singles.emplace_back(p, steps.size());
      steps.push_back({add_user_sql,
                       {u->name, u->password_hash, u->email, u->token_hash,
                        std::to_string(u->registered_ms), p->key}});
    }
  }
  std::map<std::pair<std::string, std::string>, std::size_t> rounds_of;  // (board, key): count
  for (auto* p : live)
    if (const auto* sc = std::get_if<score>(&p->what)) {
      const std::size_t k = rounds_of[{sc->board, p->key}]++;
      if (rounds.size() <= k) rounds.emplace_back();
      rounds[k].push_back(p);
    }
  const std::size_t scores_at = steps.size();
  for (const auto& round : rounds) {
    std::vector<std::string> boards, names, values, times, paces, checked, vet, tokens, keys, maxes,
        nonce_keys, nonces, expiries;
    for (auto* p : round) {
      const auto& sc = std::get<score>(p->what);
      boards.push_back(sc.board);
      names.push_back(sc.user);
      values.push_back(number(sc.value));
      times.push_back(std::to_string(sc.now_ms));
      paces.push_back(number(sc.per_ms));
      checked.push_back(sc.checked ? "t" : "f");
      vet.push_back(sc.token_hash ? "t" : "f");
      tokens.push_back(sc.token_hash.value_or(""));
      keys.push_back(p->key);
      maxes.push_back(number(sc.first_max));
      nonce_keys.push_back(p->n ? quoted(p->n->api_key) : "NULL");
      nonces.push_back(p->n ? quoted(p->n->value) : "NULL");
      expiries.push_back(p->n ? std::to_string(p->n->expires_ms) : "NULL");
    }
    steps.push_back({raise_many_sql,
                     {text_array(boards), text_array(names), plain_array(values),
                      plain_array(times), plain_array(paces), plain_array(checked),
                      plain_array(vet), text_array(tokens), text_array(keys), plain_array(maxes),
                      plain_array(nonce_keys), plain_array(nonces), plain_array(expiries)}});
  }
  for (auto* p : live)
    if (const auto* r = std::get_if<report>(&p->what)) {
      singles.emplace_back(p, steps.size());
      steps.push_back(
          {add_report_sql,
           {std::to_string(r->received_ms), r->language, r->image, r->reason, r->text, r->version,
            r->user, r->address, std::to_string(r->received_ms - 86'400'000),
            std::to_string(max_reports_a_day)}});
    }
  auto done = pipeline(c, steps);
  if (!begun && done && !done->empty()) begun = (*done)[0].ok();
  if (!all_ok(done)) return give_up();
  for (const auto& [p, at] : singles)
    *p->found = (*done)[at].changed() == 1 ? outcome::done : outcome::refused;
  for (std::size_t k = 0; k < rounds.size(); ++k) {
    const auto& rows = (*done)[scores_at + k];
    // A score whose nonce was spent before answers no row.
    for (auto* p : rounds[k]) *p->found = outcome::replayed;
    for (int i = 0; i < rows.rows(); ++i) {
      const auto at = static_cast<std::size_t>(rows.integer(i, 0) - 1);
      if (at >= rounds[k].size()) return give_up();
      auto* p = rounds[k][at];
      const auto& sc = std::get<score>(p->what);
      if (rows.text(i, 1) != "t") {
        *p->found = outcome::not_theirs;
      } else if (!rows.is_null(i, 3)) {  // the player had a score here
        if (rows.is_null(i, 5)) {
          *p->found = outcome::refused;
          continue;
        }
        *p->found = outcome::done;
        const placing from{rows.real(i, 3), rows.integer(i, 4)};
        const placing to{rows.real(i, 5), rows.integer(i, 6)};
        if (to.best > from.best) {
          c.moves.push_back({sc.board, rank_index::key{from.best, from.reached},
                             rank_index::key{to.best, to.reached}});
          c.touched.insert(sc.board);
        }
      } else if (!rows.is_null(i, 7)) {  // a first score
        *p->found = outcome::done;
        c.moves.push_back({sc.board, std::nullopt, rank_index::key{sc.value, rows.integer(i, 7)}});
        c.touched.insert(sc.board);
      } else {
        *p->found = outcome::refused;
      }
    }
  }

  // Now and then the expired nonces; the moves, last, since their head stays locked until the
  // commit; and the commit.
  steps.clear();
  const long long now = now_ms();
  if (now - last_purge_ms_ > purge_every_ms) {
    steps.push_back({purge_sql, {std::to_string(now)}});
    last_purge_ms_ = now;
  }
  add_move_step(c.moves, steps);
  steps.push_back({"COMMIT", {}});
  if (!all_ok(pipeline(c, steps))) return give_up();
  return true;
}

bool postgres_store::make_durable() {
  // A transaction that takes an id commits with a record of its own, and its commit waits for
  // the log to be on disk up to that record: past every batch the writer has committed.
  const bool synced = run(*syncer_, "SELECT txid_current()", {}).ok();
  if (!synced) writes_failing_ = true;
  return synced;
}

std::optional<score_store::standing> postgres_store::rank(const std::string& board,
                                                          const std::string& player, bool* failed) {
  *failed = false;
  if (player == protocol::player_name::opted_out) return std::nullopt;  // nobody's row
  std::promise<std::pair<std::optional<standing>, bool>> answered;
  auto answer = answered.get_future();
  rank_async(board, player, [&answered](std::optional<standing> place, bool f) {
    answered.set_value({std::move(place), f});
  });
  auto [place, f] = answer.get();
  *failed = f;
  return place;
}

void postgres_store::rank_async(const std::string& board, const std::string& player, rank_fn done) {
  if (player == protocol::player_name::opted_out) return done(std::nullopt, false);
  {
    std::lock_guard lock(asked_mutex_);
    asked_.push_back({board, player, std::move(done)});
  }
  asked_wake_.notify_one();
}

bool postgres_store::follow_feed(connection& c, const std::vector<rank_query>& batch,
                                 std::vector<rank_answer>& out) {
  std::vector<std::string> boards, players;
  for (const auto& q : batch) {
    boards.push_back(q.board);
    players.push_back(q.player);
  }
  // A hole found makes the index again, whose moment is a later one than the rows read with it,
  // so they are read again (twice at most); so are they when the moves came in more than one
  // read.
  constexpr long long most_moves = 50'000;
  for (int holes = 0; holes < 2;) {
    if (feed_seq_ < 0 && !load_places(c)) return false;
    auto r = run(c, feed_sql,
                 {std::to_string(feed_seq_), text_array(boards), text_array(players),
                  protocol::player_name::opted_out, std::to_string(most_moves)});
    if (!r.ok()) return false;
    long long head = -1;
    std::vector<rank_index::change> moves;
    std::vector<std::optional<rank_index::key>> own(batch.size());
    std::unordered_map<std::string, rank_index::key> markers;
    std::vector<std::pair<long long, std::size_t>> order;  // the moves' numbers
    for (int i = 0; i < r.rows(); ++i) {
      switch (r.integer(i, 0)) {
        case 0:
          head = r.integer(i, 1);
          break;
        case 1:
          // The moves come in no set order from the union: their numbers are checked once sorted.
          order.emplace_back(r.integer(i, 1), moves.size());
          moves.push_back({r.text(i, 2),
                           r.is_null(i, 3) ? std::nullopt
                                           : std::optional<rank_index::key>(
                                                 rank_index::key{r.real(i, 3), r.integer(i, 4)}),
                           rank_index::key{r.real(i, 5), r.integer(i, 6)}});
          break;
        case 2: {
          const auto at = static_cast<std::size_t>(r.integer(i, 1) - 1);
          if (at < own.size()) own[at] = rank_index::key{r.real(i, 3), r.integer(i, 4)};
          break;
        }
        case 3:
          markers[r.text(i, 2)] = rank_index::key{r.real(i, 3), r.integer(i, 4)};
          break;
      }
    }
    if (head < 0) return false;
    std::sort(order.begin(), order.end());
    bool hole = false;
    for (std::size_t k = 0; k < order.size(); ++k)
      if (order[k].first != feed_seq_ + 1 + static_cast<long long>(k)) hole = true;
    const long long reached = feed_seq_ + static_cast<long long>(order.size());
    const bool more = !hole && static_cast<long long>(order.size()) == most_moves && head > reached;
    if (!more && head != reached) hole = true;
    if (hole) {
      feed_seq_ = -1;
      ++holes;
      continue;
    }
    std::vector<rank_index::change> in_order;
    in_order.reserve(moves.size());
    for (const auto& [seq, k] : order) in_order.push_back(std::move(moves[k]));
    places_.apply(in_order);
    feed_seq_ = reached;
    if (more) continue;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      out[i].failed = false;
      if (!own[i]) continue;  // no row: no score on the board
      const auto found = places_.find(batch[i].board, *own[i]);
      if (!found) continue;
      standing st{found->rank, found->players, own[i]->best};
      // The opted-out marker's row is nobody's: it counts for no one's rank or player count.
      if (auto m = markers.find(batch[i].board); m != markers.end())
        st =
            without_opted_out(st, own[i]->best, own[i]->reached, m->second.best, m->second.reached);
      out[i].place = st;
    }
    return true;
  }
  return false;
}

bool postgres_store::load_places(connection& c) {
  // One moment for the rows and the head: a transaction that sees one snapshot throughout. The
  // rows stream in the index's own order, so each board's chunks fill one after another.
  if (!exec(c, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")) return false;
  auto head = run(c, "SELECT seq FROM score_moves_head", {});
  if (!head.ok() || head.rows() != 1) return exec(c, "ROLLBACK"), false;
  places_.clear();
  bool ok = false;
  {
    result start(PQexec(c.pg,
                        "COPY (SELECT board, best, reached FROM best_scores ORDER BY board, "
                        "best DESC, reached) TO STDOUT"));
    ok = start.status() == PGRES_COPY_OUT;
  }
  std::vector<rank_index::change> some;
  std::size_t loaded = 0;
  // Each piece of the stream within the connection's deadline: a database that stops sending
  // does not hold the ranks for ever.
  for (char* line = nullptr; ok;) {
    const int n = PQgetCopyData(c.pg, &line, 1);
    if (n == 0) {
      pollfd p{PQsocket(c.pg), POLLIN, 0};
      const int waited = ::poll(&p, 1, static_cast<int>(c.deadline.count()));
      if ((waited == 0) || (waited < 0 && errno != EINTR) || !PQconsumeInput(c.pg)) ok = false;
      continue;
    }
    if (n == -1) break;  // the end
    if (n < 0) {
      ok = false;
      break;
    }
    // board \t best \t reached \n; the board as COPY writes text, its backslashes escaped.
    std::string_view row(line, static_cast<std::size_t>(n));
    const auto t1 = row.find('\t'), t2 = row.rfind('\t');
    if (t1 == std::string_view::npos || t2 == t1) {
      PQfreemem(line);
      ok = false;
      break;
    }
    std::string board;
    for (std::size_t i = 0; i < t1; ++i) {
      if (row[i] == '\\' && i + 1 < t1) {
        const char e = row[++i];
        board += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
      } else {
        board += row[i];
      }
    }
    const std::string best(row.substr(t1 + 1, t2 - t1 - 1));
    const std::string reached(row.substr(t2 + 1, row.size() - t2 - 2));
    some.push_back(
        {std::move(board), std::nullopt, {std::atof(best.c_str()), std::atoll(reached.c_str())}});
    PQfreemem(line);
    if (some.size() == 65536) {
      places_.apply(some);
      loaded += some.size();
      some.clear();
    }
  }
  if (ok)
    while (PGresult* r = PQgetResult(c.pg)) {
      ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
    }
  places_.apply(some);
  loaded += some.size();
  if (!ok || !exec(c, "COMMIT")) {
    places_.clear();
    drop(c, "could not read the players' rows");
    return false;
  }
  feed_seq_ = head.integer(0, 0);
  store_log::shared().say("ranks made from " + std::to_string(loaded) + " players' rows, at move " +
                          std::to_string(feed_seq_));
  return true;
}

void postgres_store::feed_loop() {
  // A server asked for ranks reads the feed with them; one that is not keeps up every 100 ms.
  constexpr auto every = std::chrono::milliseconds(100);
  for (;;) {
    std::vector<rank_query> batch;
    {
      std::unique_lock lock(asked_mutex_);
      asked_wake_.wait_for(lock, every, [this] { return stopping_ || !asked_.empty(); });
      if (stopping_) break;
      batch.swap(asked_);
    }
    std::vector<rank_answer> out(batch.size());
    readers_->with([&](connection& c) { return follow_feed(c, batch, out); });
    for (std::size_t i = 0; i < batch.size(); ++i)
      batch[i].done(std::move(out[i].place), out[i].failed);

    if (feed_seq_ >= 0) {
      const long long now = now_ms();
      if (feed_marks_.empty() || now - feed_marks_.back().first >= purge_every_ms)
        feed_marks_.emplace_back(now, feed_seq_);
      while (feed_marks_.size() > 1 && now - feed_marks_[1].first >= moves_kept_ms)
        feed_marks_.erase(feed_marks_.begin());
      if (now - feed_marks_.front().first >= moves_kept_ms) {
        moves_cut_ = feed_marks_.front().second;
        feed_marks_.erase(feed_marks_.begin());
      }
    }
  }
  // Whoever still waits hears that no answer comes.
  std::vector<rank_query> left;
  {
    std::lock_guard lock(asked_mutex_);
    left.swap(asked_);
  }
  for (auto& q : left) q.done(std::nullopt, true);
}

void postgres_store::sweep_loop() {
  // Away from the feed's thread, whose round trips the ranks wait for: a sweep after a busy
  // minute has many bites to take.
  std::unique_lock lock(asked_mutex_);
  while (!swept_wake_.wait_for(lock, std::chrono::milliseconds(purge_every_ms),
                               [this] { return stopping_; })) {
    lock.unlock();
    const long long cut = moves_cut_;
    for (bool more = cut > 0; more;)
      more = readers_->with([&](connection& c) {
        auto r = run(c, unmove_sql, {std::to_string(cut)});
        return r.ok() && r.changed() == 5000;
      });
    lock.lock();
  }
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

score_store::outcome postgres_store::spend(const nonce& n) {
  return spends_->ask(n).value_or(outcome::failed);
}

std::vector<std::optional<score_store::outcome>> postgres_store::spend_many(
    const std::vector<const nonce*>& batch) {
  std::vector<std::optional<outcome>> out(batch.size());
  // The first of a nonce sent twice in one batch may be new; the second is a replay.
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<std::string> keys, values, expiries;
  for (const auto* n : batch)
    if (seen.emplace(n->api_key, n->value).second) {
      keys.push_back(n->api_key);
      values.push_back(n->value);
      expiries.push_back(std::to_string(n->expires_ms));
    }
  readers_->with([&](connection& c) {
    auto r = run(c, spend_many_sql, {text_array(keys), text_array(values), plain_array(expiries)});
    if (!r.ok()) return false;
    std::set<std::pair<std::string, std::string>> fresh;
    for (int i = 0; i < r.rows(); ++i) fresh.emplace(r.text(i, 0), r.text(i, 1));
    for (std::size_t i = 0; i < batch.size(); ++i)
      out[i] =
          fresh.erase({batch[i]->api_key, batch[i]->value}) ? outcome::done : outcome::replayed;
    // About once a second one of the spenders takes a bounded bite of the expired ones.
    const long long now = now_ms();
    long long last = reads_purged_ms_;
    if (now - last > purge_every_ms && reads_purged_ms_.compare_exchange_strong(last, now))
      run(c, purge_sql, {std::to_string(now)});
    return true;
  });
  return out;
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
  // The rows reach their bests after every one already on the board, in the order given.
  long long base = 0;
  {
    auto last = run(*c, "SELECT last_value FROM best_scores_reached", {});
    if (!last.ok() || last.rows() != 1) {
      readers_->give_back(std::move(c));
      return false;
    }
    base = last.integer(0, 0);
  }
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
                          std::to_string(base + static_cast<long long>(i) + 1) + '\t' +
                          number(s.value) + '\t' + std::to_string(s.now_ms) + '\n';
                 },
                 scores.size());
  // The rows came in without moves: a number skipped in the feed makes every server's index
  // again, from the rows.
  ok = ok && exec(*c, "UPDATE score_moves_head SET seq = seq + 1");
  ok = ok && exec(*c,
                  "SELECT setval('best_scores_reached', GREATEST((SELECT MAX(reached) FROM "
                  "best_scores), 1))");
  readers_->give_back(std::move(c));
  return ok;
}

bool postgres_store::bulk_loaded() {
  // Rows copied in are not yet marked visible to all: until a vacuum does, every read of them
  // visits the table besides its index. (Autovacuum gets there later.)
  return readers_->with([](connection& c) {
    return exec(c, "VACUUM (ANALYZE) users") && exec(c, "VACUUM (ANALYZE) best_scores");
  });
}

long long postgres_store::commits() const {
  return committer_->batches();
}
