#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/nonce_set.h"
#include "server/rank_index.h"
#include "server/reader_pool.h"
#include "server/score_store.h"

struct sqlite3;
struct sqlite3_stmt;
class group_committer;

// The embedded engine: one SQLite file in WAL mode, created readable by its owner only. One
// writer connection commits batches of writes (each commit synced to disk); a pool of reader
// connections serves the top lists and look-ups beside it.
class sqlite_store : public score_store {
 public:
  ~sqlite_store() override;
  // `restart_frames`: the log's length (in 1 KB pages) past which it is started again: 128 MB.
  // The copier first catches up beside the writer, then the writer's restart waits for the few
  // frames left; a longer log makes every look-up in it slower. Small in tests.
  static constexpr int default_restart_frames = 131072;
  static std::unique_ptr<sqlite_store> open(const std::string& file, std::string* error,
                                            int restart_frames = default_restart_frames);

  void add_user_async(user u, std::optional<nonce> n, done_fn done) override;
  void add_score_async(score s, std::optional<nonce> n, done_fn done) override;
  outcome spend(const nonce& n) override;
  std::optional<std::vector<ranked>> top(const std::string& board, int max) override;
  std::optional<double> best(const std::string& board, const std::string& player) override;
  std::optional<registration> registered(const std::string& name) override;
  long long user_count() override;
  health check_health(std::chrono::milliseconds deadline) override;
  bool bulk_load(const std::vector<user>& users, const std::vector<score>& scores) override;
  long long commits() const override;
  std::optional<standing> rank(const std::string& board, const std::string& player,
                               bool* failed) override;
  void add_report_async(report r, std::optional<nonce> n, done_fn done) override;
  std::optional<std::vector<report_group>> report_groups() override;

  // The reports of a file that a running server may hold: read on a connection of its own that
  // only reads (WAL lets it beside the server's writer); null with the reason when it cannot.
  static std::optional<std::vector<report_group>> reports_in(const std::string& file,
                                                             std::string* error);

  // How SQLite plans the top list (for the test that keeps it on the index).
  std::string top_plan();

  // A connection and the statements prepared on it.
  struct connection {
    sqlite3* db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> prepared;
    connection() = default;
    ~connection() { close(); }
    void close();
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;
  };

 private:
  sqlite_store() = default;
  void write(std::optional<nonce> n, std::function<outcome(connection&)> body, done_fn done);
  outcome raise(connection& c, score s);
  // Every player's place on every board, from the rows (at open) and the committed batches.
  bool load_ranks();
  rank_index ranks_;
  // The batch's moves of the players' bests, applied to `ranks_` once the batch is durable.
  std::vector<rank_index::change> moved_;

  std::string file_;
  connection writer_;
  // The nonces requests have spent, in memory: spending one never waits for the writer's lock or
  // a disk sync. One server process holds the file (a lock of its own on it), so none other could
  // take a nonce this one has seen.
  nonce_set spent_;
  int lock_fd_ = -1;
  int wal_fd_ = -1;  // the log, synced before a batch is acknowledged
  std::atomic<bool> log_sync_failed_{false};
  std::atomic<bool> writes_failing_{false};  // the last batch could not be committed
  std::unique_ptr<group_committer> committer_;
  // Checkpoints (the WAL's pages copied into the database file) run on a thread of their own, so
  // the writer never stops for one.
  void checkpoint_loop(bool hurrying);
  // Between two batches: the log, past its bound, copied whole and started again.
  void restart_log();
  connection checkpointer_, hurrier_;
  std::mutex checkpoint_mutex_;
  std::condition_variable checkpoint_wake_;
  bool stopping_ = false;
  int log_frames_ = 0;  // the log's length after the writer's last commit
  // Past `restart_frames_` the second copier catches up at the requests' priority, pass after
  // pass; each pass says how far into the log it has copied.
  std::atomic<bool> catching_up_{false};
  std::atomic<bool> standing_aside_{false};  // while the writer restarts the log
  std::atomic<int> copied_frames_{0};
  int restart_frames_ = default_restart_frames;
  std::thread checkpoint_thread_, hurry_thread_;
  std::atomic<long long> next_reached_{1};
  long long last_purge_ms_ = 0;
  std::unique_ptr<reader_pool<connection>> readers_;
};
