#include "server/worker_pool.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

worker_pool::worker_pool(int threads, std::size_t max_queued, int niceness)
    : max_queued_(max_queued) {
  for (int i = 0; i < threads; ++i)
    threads_.emplace_back([this, niceness] {
      ::pthread_setname_np(::pthread_self(), "worker");
      // On Linux a thread has a niceness of its own.
      if (niceness > 0) (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), niceness);
      loop();
    });
}

worker_pool::~worker_pool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

bool worker_pool::try_post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= max_queued_) return false;
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
  return true;
}

std::size_t worker_pool::queued() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void worker_pool::loop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // What was accepted is done, even while stopping.
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();
  }
}
