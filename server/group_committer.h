#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Group commit: callers hand in a write; a few writer threads each take every write that is
// waiting, run them in one transaction and sync once, then tell each caller how its write went.
// No caller hears "done" before the transaction holding its write is durable. A caller may wait
// (`run`) or be called back on the committer's thread (`submit`), which keeps no thread of its
// own waiting.
//
// An engine whose commit returns before it reaches the disk gives a `make_durable` step, run on
// a thread of its own after each batch is committed; one run covers every batch committed before
// it began. So the writer goes on to the next batch while the disk syncs the last ones, and a
// third thread tells the callers of the synced batches while the next sync runs.
class group_committer {
 public:
  enum class result { done, refused, failed };
  // One write: runs inside a writer's transaction on that writer's connection (its index), and
  // says how it went; a refused or failed write leaves the rest of its batch alone.
  using write = std::function<result(int writer)>;
  // Runs a whole batch in one transaction on writer `index`: begin, each write, commit. True when
  // the commit is durable.
  using batch_runner = std::function<bool(int writer, const std::vector<write*>& batch)>;
  using done_fn = std::function<void(result)>;
  // True when every batch committed so far is on disk.
  using durability = std::function<bool()>;

  group_committer(int writers, std::size_t max_batch, batch_runner run,
                  durability make_durable = nullptr);
  ~group_committer();
  group_committer(const group_committer&) = delete;
  group_committer& operator=(const group_committer&) = delete;

  // Failed when the batch could not be committed; otherwise what the write returned.
  result run(write w);
  // The same, told to `done` on the writer's thread once the batch is durable (or failed).
  void submit(write w, done_fn done);
  // Transactions committed so far.
  long long batches() const { return batches_; }

 private:
  struct job {
    write w;
    done_fn done;
  };
  using finished_batch = std::pair<std::vector<std::unique_ptr<job>>, std::vector<result>>;
  void writer_loop(int index);
  void finisher_loop();
  void teller_loop();
  static void tell(std::deque<finished_batch>& batches);

  std::size_t max_batch_;
  batch_runner run_;
  durability make_durable_;
  std::mutex mutex_;
  std::condition_variable wake_writer_;
  std::deque<std::unique_ptr<job>> waiting_;
  bool stopping_ = false;
  std::atomic<long long> batches_{0};
  std::vector<std::thread> writers_;
  // Committed batches wait here for their callers to be told, on a thread of their own, so the
  // next batch is being written while the last one's answers go out.
  std::mutex finished_mutex_;
  std::condition_variable wake_finisher_;
  std::deque<finished_batch> finished_;
  bool finisher_stopping_ = false;
  std::thread finisher_;
  // With `make_durable`: the synced batches wait here for their callers to be told.
  std::mutex synced_mutex_;
  std::condition_variable wake_teller_;
  std::deque<finished_batch> synced_;
  bool teller_stopping_ = false;
  std::thread teller_;
};
