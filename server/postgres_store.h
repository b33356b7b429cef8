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
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "server/rank_index.h"
#include "server/reader_pool.h"
#include "server/request_batcher.h"
#include "server/score_store.h"

struct pg_conn;
class group_committer;

// The engine for more than one machine: any number of scoreboard servers share one PostgreSQL
// database, which holds every record. Each server has one writer connection, which writes each
// batch of writes with a few statements in one round trip or two (one statement for all the
// batch's scores), and a pool of connections for the reads.
//
// Ranks come from each server's memory (a `rank_index` of every board), kept in step with the
// database by its feed of moves: every batch that changes a best writes, before it commits, one
// row per move (from which key to which) numbered by a counter that the batch holds until its
// commit, so the numbers follow the order of the commits and have no holes. A server reads the
// moves after the last it applied before it answers a batch of ranks (in the same statement as
// the players' rows, so both are of one moment), and now and then while no rank is asked; moves
// older than `moves_kept_ms` go. A server that finds a hole in the numbers (it fell behind the
// moves kept, or the rows were loaded in bulk) makes its index again from the players' rows.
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
  void rank_async(const std::string& board, const std::string& player, rank_fn done) override;
  void add_report_async(report r, std::optional<nonce> n, done_fn done) override;
  std::optional<std::vector<report_group>> report_groups() override;

  // A player's best, and when it was reached (the order number that breaks ties).
  struct placing {
    double best = 0;
    long long reached = 0;
  };
  // How long the moves are kept for the servers that read them.
  static constexpr long long moves_kept_ms = 30'000;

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
    // A writer's batch, the moves of players' bests it makes, and the boards it changed, whose
    // cached top lists go once it commits.
    std::vector<pending> batch;
    std::vector<rank_index::change> moves;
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
    rank_fn done;
  };
  struct rank_answer {
    bool failed = true;
    std::optional<standing> place;
  };
  // Reads the moves after the last applied, and the rows of `batch`'s players when there is one,
  // in one statement, and applies the moves (making the index again if there is a hole);
  // answers `batch` from the index as it then stands. Only the feed's thread calls it.
  bool follow_feed(connection& c, const std::vector<rank_query>& batch,
                   std::vector<rank_answer>& out);
  // Makes the index again from the players' rows, with the number of the last move they hold.
  bool load_places(connection& c);
  // The feed's thread: answers the ranks asked since its last round trip in one, and keeps up
  // with the feed while none is asked.
  void feed_loop();
  // Lets go of the moves every server has had time to read (`moves_cut_` and before).
  void sweep_loop();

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

  // The feed: the index, the number of the last move applied to it, and the numbers it stood at
  // a while ago (what may be let go of), all the feed thread's own once it runs; and the ranks
  // asked meanwhile. A batch of ranks is answered from the index as the feed's read left it, so
  // an answer never mixes two moments.
  rank_index places_;
  long long feed_seq_ = -1;                                  // none yet: the index is to be made
  std::vector<std::pair<long long, long long>> feed_marks_;  // (ms, number), oldest first
  std::mutex asked_mutex_;
  std::condition_variable asked_wake_;
  std::vector<rank_query> asked_;
  std::condition_variable swept_wake_;
  bool stopping_ = false;
  std::atomic<long long> moves_cut_{-1};
  std::thread feed_thread_, sweep_thread_;
};
