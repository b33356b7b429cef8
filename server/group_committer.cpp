#include "server/group_committer.h"

#include <pthread.h>

namespace {

// Waits until `queue` holds something or `stopping` is set, and moves all it holds into `out`;
// false once stopping finds it empty.
template <typename Queue>
bool take_all(std::mutex& mutex, std::condition_variable& wake, Queue& queue, const bool& stopping,
              Queue& out) {
  std::unique_lock lock(mutex);
  wake.wait(lock, [&] { return stopping || !queue.empty(); });
  if (queue.empty()) return false;
  out.swap(queue);
  return true;
}

}  // namespace

group_committer::group_committer(int writers, std::size_t max_batch, batch_runner run,
                                 durability make_durable)
    : max_batch_(max_batch), run_(std::move(run)), make_durable_(std::move(make_durable)) {
  finisher_ = std::thread([this] {
    ::pthread_setname_np(::pthread_self(), make_durable_ ? "syncer" : "committed");
    finisher_loop();
  });
  if (make_durable_)
    teller_ = std::thread([this] {
      ::pthread_setname_np(::pthread_self(), "committed");
      teller_loop();
    });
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
  {
    std::lock_guard lock(finished_mutex_);
    finisher_stopping_ = true;
  }
  wake_finisher_.notify_one();
  finisher_.join();
  if (teller_.joinable()) {
    {
      std::lock_guard lock(synced_mutex_);
      teller_stopping_ = true;
    }
    wake_teller_.notify_one();
    teller_.join();
  }
}

void group_committer::tell(std::deque<finished_batch>& batches) {
  for (auto& b : batches)
    for (std::size_t i = 0; i < b.first.size(); ++i) b.first[i]->done(b.second[i]);
  batches.clear();
}

void group_committer::teller_loop() {
  std::deque<finished_batch> batches;
  while (take_all(synced_mutex_, wake_teller_, synced_, teller_stopping_, batches)) tell(batches);
}

void group_committer::finisher_loop() {
  std::deque<finished_batch> batches;
  while (take_all(finished_mutex_, wake_finisher_, finished_, finisher_stopping_, batches)) {
    if (!make_durable_) {
      tell(batches);
      continue;
    }
    // Every batch taken here was committed before the sync begins, so one covers them all.
    if (!make_durable_())
      for (auto& b : batches) b.second.assign(b.second.size(), result::failed);
    {
      std::lock_guard lock(synced_mutex_);
      for (auto& b : batches) synced_.push_back(std::move(b));
    }
    batches.clear();
    wake_teller_.notify_one();
  }
}

void group_committer::submit(write w, done_fn done) {
  auto j = std::make_unique<job>();
  j->w = std::move(w);
  j->done = std::move(done);
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      waiting_.push_back(std::move(j));
      j = nullptr;
    }
  }
  if (j) return j->done(result::failed);
  wake_writer_.notify_one();
}

group_committer::result group_committer::run(write w) {
  std::mutex m;
  std::condition_variable cv;
  bool finished = false;
  result out = result::failed;
  submit(std::move(w), [&](result r) {
    std::lock_guard lock(m);
    out = r;
    finished = true;
    cv.notify_one();  // under the lock: this frame must outlive the call
  });
  std::unique_lock lock(m);
  cv.wait(lock, [&] { return finished; });
  return out;
}

void group_committer::writer_loop(int index) {
  std::vector<std::unique_ptr<job>> batch;
  std::vector<write*> writes;
  std::vector<result> did;
  std::vector<write> wrapped;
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
        batch.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
      }
    }
    // Each write reports through a wrapper, so the runner sees plain writes.
    did.assign(batch.size(), result::failed);
    wrapped.clear();
    wrapped.reserve(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i)
      wrapped.emplace_back([&, i](int w) {
        did[i] = batch[i]->w(w);
        return did[i];
      });
    writes.clear();
    for (auto& w : wrapped) writes.push_back(&w);
    const bool committed = run_(index, writes);
    ++batches_;
    if (!committed) did.assign(batch.size(), result::failed);
    {
      std::lock_guard lock(finished_mutex_);
      finished_.emplace_back(std::move(batch), did);
    }
    wake_finisher_.notify_one();
    batch.clear();
  }
}
