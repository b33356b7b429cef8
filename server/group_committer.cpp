#include "server/group_committer.h"

#include <pthread.h>

group_committer::group_committer(int writers, std::size_t max_batch, batch_runner run)
    : max_batch_(max_batch), run_(std::move(run)) {
  for (int i = 0; i < writers; ++i)
    writers_.emplace_back([this, i] {
      ::pthread_setname_np(::pthread_self(), "committer");
      writer_loop(i);
    });
}

group_committer::~group_committer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_writer_.notify_all();
  for (auto& t : writers_) t.join();
}

group_committer::result group_committer::run(write w) {
  job j;
  j.w = &w;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return result::failed;
    waiting_.push_back(&j);
  }
  wake_writer_.notify_one();
  std::unique_lock lock(j.mutex);
  j.wake.wait(lock, [&] { return j.finished; });
  return j.outcome;
}

void group_committer::writer_loop(int index) {
  std::vector<job*> batch;
  std::vector<write*> writes;
  std::vector<result> did;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_writer_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) {
        if (stopping_) return;
        continue;
      }
      batch.clear();
      while (!waiting_.empty() && batch.size() < max_batch_) {
        batch.push_back(waiting_.front());
        waiting_.pop_front();
      }
    }
    // Each write reports through a wrapper, so the runner sees plain writes.
    did.assign(batch.size(), result::failed);
    std::vector<write> wrapped;
    wrapped.reserve(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i)
      wrapped.emplace_back([&, i](int w) {
        did[i] = (*batch[i]->w)(w);
        return did[i];
      });
    writes.clear();
    for (auto& w : wrapped) writes.push_back(&w);
    const bool committed = run_(index, writes);
    ++batches_;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      job& j = *batch[i];
      std::lock_guard lock(j.mutex);
      j.outcome = committed ? did[i] : result::failed;
      j.finished = true;
      j.wake.notify_one();  // under the lock: the caller's job must outlive the call
    }
  }
}
