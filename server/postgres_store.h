#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "server/reader_pool.h"
#include "server/request_batcher.h"
#include "server/score_store.h"

struct pg_conn;
class group_committer;

// The engine for more than one machine: any number of scoreboard servers share one PostgreSQL
// database, and nothing a request needs lives in one server's memory. Each server has one writer
// connection, which writes each batch of writes with a few statements in one round trip or two
// (one statement for all the batch's scores), and a pool of connections for the reads.
class postgres_store : public score_store {
 public:
  ~postgres_store() override;
  static std::unique_ptr<postgres_store> open(const std::string& url, std::string* error,
                                              const open_options& options);

  void add_user_async(user u, std::optional<nonce> n, done_fn done) override;
  void add_score_async(score s, std::optional<nonce> n, done_fn done) override;
  outcome spend(const nonce& n) override;
  bool nonces_outlive_the_process() const override { return true; }
  std::optional<std::vector<ranked>> top(const std::string& board, int max) override;
  std::optional<double> best(const std::string& board, const std::string& player) override;
  std::optional<registration> registered(const std::string& name) override;
  long long user_count() override;
  health check_health(std::chrono::milliseconds deadline) override;
  bool bulk_load(const std::vector<user>& users, const std::vector<score>& scores) override;
  bool bulk_loaded() override;
  long long commits() const override;
  std::optional<standing> rank(const std::string& board, const std::string& player,
                               bool* failed) override;
  void add_report_async(report r, std::optional<nonce> n, done_fn done) override;
  std::optional<std::vector<report_group>> report_groups() override;

  // How many players each (board, best) gains or loses in the batch being written; the engine
  // applies them in this order at the end of each batch, so writers that share the counts take
  // their rows in one order and never wait on each other in a circle.
  // The counts come at four levels, so a rank sums a few dozen rows whatever the scores: the
  // players at each best (level 0), in each band of `band_width` bests (level 1, keyed by the
  // band's number), on the whole board (level 2, key 0), and at each best in each band of
  // `tie_band_width` places in the order the bests were reached (level 3, keyed by the best, `sub`
  // the band's number), so that the ties reached before a player are summed by bands too and
  // counted one by one only within the player's own band.
  struct tally_key {
    std::string board;
    int level = 0;
    double key = 0;
    long long sub = 0;
    auto operator<=>(const tally_key&) const = default;
  };
  using count_changes = std::map<tally_key, long long>;
  static constexpr double band_width = 32;
  static constexpr long long tie_band_width = 16384;
  static double band_of(double best);
  static long long tie_band_of(long long reached);
  // A player's best, and when it was reached (the order number that breaks ties).
  struct placing {
    double best = 0;
    long long reached = 0;
  };
  // A player's best moves from `from` (none: their first score on the board) to `to`.
  static void count_move(count_changes& c, const std::string& board,
                         const std::optional<placing>& from, const placing& to);

  // One write of the batch being made: what it is, its nonce, and where its outcome goes.
  struct pending {
    std::variant<user, score, report> what;
    std::optional<nonce> n;
    std::string key;  // a score's player's name key (submission_rules::name_key)
    std::shared_ptr<outcome> found;
  };

  // A connection and the statements prepared on it, by their text. A call that breaks it, or
  // passes the deadline, drops it; the next call opens it again (`info`, then `on_open`).
  struct connection {
    pg_conn* pg = nullptr;
    std::string info;  // the address, with a connect timeout
    std::chrono::milliseconds deadline{5000};
    std::vector<const char*> on_open;  // statements each fresh session runs first
    std::unordered_map<const char*, std::string> prepared;
    long long named = 0;  // statements named so far
    // A writer's batch, the changes of the counts of players per best score it makes, and the
    // boards it changed, whose cached top lists go once it commits.
    std::vector<pending> batch;
    count_changes counts;
    std::set<std::string> touched;
    connection() = default;
    ~connection();
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;
  };

 private:
  postgres_store() = default;
  // A session with its deadline, which runs `on_open` first, now and each time it is opened again.
  std::unique_ptr<connection> connect(std::string* error, std::vector<const char*> on_open = {});
  // The writer's and the syncer's sessions, waiting for the database server when told to.
  bool open_writer(const open_options& options, std::string* error);
  void enqueue(pending p, done_fn done);
  // Writes the writer's batch in one transaction, committed without waiting for the disk (the
  // syncer's `make_durable` waits for it): false when it could not be committed, and then none
  // of it is kept.
  bool write_batch(connection& c);
  // Every transaction committed so far on disk: the syncer commits one of its own, waiting for the
  // log up to it to be flushed.
  bool make_durable();
  bool fill_name_keys(connection& c);
  std::vector<std::optional<outcome>> spend_many(const std::vector<const nonce*>& batch);
  struct rank_query {
    std::string board, player;
  };
  struct rank_answer {
    bool failed = true;
    std::optional<standing> place;
  };
  std::vector<rank_answer> rank_many(const std::vector<const rank_query*>& batch);

  std::string url_;
  std::unique_ptr<connection> writer_, syncer_;
  long long last_purge_ms_ = 0;
  std::atomic<long long> reads_purged_ms_{0};
  std::unique_ptr<group_committer> committer_;
  open_options options_;
  // Each board's top list as last read, for `options_.top_cache`. A board's generation counts
  // this instance's commits to it: a list read across one is not kept.
  struct cached_top {
    std::vector<ranked> rows;
    int max = 0;
    std::chrono::steady_clock::time_point read_at;
  };
  std::mutex top_mutex_;
  std::unordered_map<std::string, cached_top> top_cache_;
  std::unordered_map<std::string, std::uint64_t> top_generation_;
  void forget_tops(const std::set<std::string>& boards);
  std::atomic<bool> writes_failing_{false};  // the last batch could not be committed
  std::unique_ptr<reader_pool<connection>> readers_;
  std::unique_ptr<request_batcher<nonce, std::optional<outcome>>> spends_;
  std::unique_ptr<request_batcher<rank_query, rank_answer>> ranks_;
};
