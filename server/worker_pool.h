#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed number of threads and a bounded queue of work: when the queue is full, `try_post`
// refuses at once, so a flood turns into quick refusals instead of a growing backlog. Threads with
// a `niceness` above 0 yield the cores to the process's other threads when both want them.
class worker_pool {
 public:
  worker_pool(int threads, std::size_t max_queued, int niceness = 0);
  ~worker_pool();
  worker_pool(const worker_pool&) = delete;
  worker_pool& operator=(const worker_pool&) = delete;

  bool try_post(std::function<void()> work);
  std::size_t queued();

 private:
  void loop();

  std::size_t max_queued_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
