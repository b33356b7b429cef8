#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Group commit: callers hand in a write and block; a few writer threads each take every write that
// is waiting, run them in one transaction and sync once, then wake the callers. No caller hears
// "done" before the transaction holding its write has committed.
class group_committer {
 public:
  enum class result { done, refused, failed };
  // One write: runs inside a writer's transaction on that writer's connection (its index), and
  // says how it went; a refused or failed write leaves the rest of its batch alone.
  using write = std::function<result(int writer)>;
  // Runs a whole batch in one transaction on writer `index`: begin, each write, commit. True when
  // the commit is durable.
  using batch_runner = std::function<bool(int writer, const std::vector<write*>& batch)>;

  group_committer(int writers, std::size_t max_batch, batch_runner run);
  ~group_committer();
  group_committer(const group_committer&) = delete;
  group_committer& operator=(const group_committer&) = delete;

  // Failed when the batch could not be committed; otherwise what the write returned.
  result run(write w);
  // Transactions committed so far.
  long long batches() const { return batches_; }

 private:
  // Each caller waits on its own, so a commit wakes exactly the callers it concerns.
  struct job {
    write* w = nullptr;
    result outcome = result::failed;
    bool finished = false;
    std::mutex mutex;
    std::condition_variable wake;
  };
  void writer_loop(int index);

  std::size_t max_batch_;
  batch_runner run_;
  std::mutex mutex_;
  std::condition_variable wake_writer_;
  std::deque<job*> waiting_;
  bool stopping_ = false;
  std::atomic<long long> batches_{0};
  std::vector<std::thread> writers_;
};
