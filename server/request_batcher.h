#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Requests that share their round trips to a database: while a batch is on its way, the requests
// that come meanwhile gather, and when it comes back the first of them takes the gathered ones (up
// to `max_batch`) in one statement of its own. Once `min_batch` have gathered they need not wait
// for it: they go at once, with up to `in_flight` batches on their way together. (A statement
// costs the database far more than each request in it, so few large batches beat many small.) A
// caller waits for its answer on its own thread, as it would for a round trip of its own; it is
// woken once, with its answer or to take the next batch, so no thread stays awake for the others.
template <typename Request, typename Answer>
class request_batcher {
 public:
  // Answers a batch, an answer a request in their order (fewer: the rest get `Answer{}`).
  using runner = std::function<std::vector<Answer>(const std::vector<const Request*>&)>;

  request_batcher(int in_flight, std::size_t min_batch, std::size_t max_batch, runner run)
      : in_flight_(in_flight < 1 ? 1 : in_flight),
        min_batch_(min_batch < 1 ? 1 : min_batch),
        max_batch_(max_batch < 1 ? 1 : max_batch),
        run_(std::move(run)) {}
  request_batcher(const request_batcher&) = delete;
  request_batcher& operator=(const request_batcher&) = delete;

  Answer ask(const Request& r) {
    auto me = std::make_shared<waiter>();
    me->request = &r;
    {
      std::unique_lock lock(mutex_);
      if (flying_ == 0 || (flying_ < in_flight_ && waiting_.size() + 1 >= min_batch_)) {
        ++flying_;
        me->leads = true;
      } else {
        waiting_.push_back(me);
      }
    }
    if (!me->leads) {
      std::unique_lock mine(me->mutex);
      me->wake.wait(mine, [&] { return me->finished || me->leads; });
      if (me->finished) return std::move(me->answer);
    }
    // This caller takes a batch: its own request and the ones waiting.
    std::vector<std::shared_ptr<waiter>> batch{me};
    {
      std::lock_guard lock(mutex_);
      while (!waiting_.empty() && batch.size() < max_batch_) {
        batch.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
      }
    }
    std::vector<const Request*> requests;
    requests.reserve(batch.size());
    for (const auto& w : batch) requests.push_back(w->request);
    auto answers = run_(requests);
    // The batch's place on the way goes to the first waiting, if any, woken first so that the
    // next batch is on its way while this one's callers wake.
    std::shared_ptr<waiter> next;
    {
      std::lock_guard lock(mutex_);
      if (!waiting_.empty()) {
        next = std::move(waiting_.front());
        waiting_.pop_front();
      } else {
        --flying_;
      }
    }
    if (next) tell(*next, [&] { next->leads = true; });
    for (std::size_t i = 1; i < batch.size(); ++i)
      tell(*batch[i], [&] {
        batch[i]->answer = i < answers.size() ? std::move(answers[i]) : Answer{};
        batch[i]->finished = true;
      });
    return answers.empty() ? Answer{} : std::move(answers[0]);
  }

  // How many callers wait for a batch now.
  std::size_t waiting() {
    std::lock_guard lock(mutex_);
    return waiting_.size();
  }

 private:
  // Each caller waits on its own lock, so that waking one does not have it wait for another's;
  // it is held by whoever still tells it something (the frame may be gone by then).
  struct waiter {
    const Request* request = nullptr;
    Answer answer{};
    bool finished = false;
    bool leads = false;
    std::mutex mutex;
    std::condition_variable wake;
  };
  template <typename Change>
  static void tell(waiter& w, Change change) {
    {
      std::lock_guard lock(w.mutex);
      change();
    }
    w.wake.notify_one();
  }
  const int in_flight_;
  const std::size_t min_batch_;
  const std::size_t max_batch_;
  runner run_;
  std::mutex mutex_;
  std::deque<std::shared_ptr<waiter>> waiting_;
  int flying_ = 0;
};
