#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The connections an engine reads on, opened as they are first needed, up to a bound, and lent
// out one request at a time: a request that finds them all lent waits for one to come back.
// `open` makes a connection (null when it cannot, which the borrower hears as null too).
template <typename Connection>
class reader_pool {
 public:
  using opener = std::function<std::unique_ptr<Connection>()>;
  reader_pool(int max, opener open) : max_(max), open_(std::move(open)) {}

  std::unique_ptr<Connection> borrow() { return borrow_until(std::nullopt); }

  // The same, waiting at most `wait` for one to come back; null past it.
  template <typename Duration>
  std::unique_ptr<Connection> borrow_within(Duration wait) {
    return borrow_until(std::chrono::steady_clock::now() + wait);
  }

  void give_back(std::unique_ptr<Connection> c) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(c));
    }
    free_.notify_one();
  }

  // `f` on a borrowed connection; its result's empty value when none can be had.
  template <typename F>
  auto with(F f) -> decltype(f(std::declval<Connection&>())) {
    auto c = borrow();
    if (!c) return {};
    auto out = f(*c);
    give_back(std::move(c));
    return out;
  }

  // Closes the idle connections (the lent ones close as their borrowers drop them).
  void clear() {
    std::lock_guard lock(mutex_);
    idle_.clear();
  }

 private:
  // A connection, idle or newly opened, waiting for one to come back until `until` (for ever
  // when none is given).
  std::unique_ptr<Connection> borrow_until(
      std::optional<std::chrono::steady_clock::time_point> until) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return c;
      }
      if (open_count_ < max_) {
        ++open_count_;
        lock.unlock();
        auto c = open_();  // outside the lock: opening may take a round trip
        lock.lock();
        if (!c) --open_count_;
        return c;
      }
      if (!until)
        free_.wait(lock);
      else if (free_.wait_until(lock, *until) == std::cv_status::timeout)
        return nullptr;
    }
  }

  const int max_;
  opener open_;
  std::mutex mutex_;
  std::condition_variable free_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int open_count_ = 0;
};
