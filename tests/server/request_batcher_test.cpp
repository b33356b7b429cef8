// Requests gathered into shared batches while one is on its way, each caller with its own answer.
#include "server/request_batcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace {

using batcher = request_batcher<int, std::optional<int>>;

// A runner that doubles each request, every batch held until `open` is set; it notes each
// batch's size as it starts and how many batches ran at once at most.
struct recorder {
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  std::atomic<int> running{0}, most_at_once{0}, batches{0};
  std::mutex mutex;
  std::vector<std::size_t> sizes;
  batcher::runner runner() {
    return [this](const std::vector<const int*>& batch) {
      const int now = ++running;
      for (int m = most_at_once; now > m && !most_at_once.compare_exchange_weak(m, now);) {
      }
      {
        std::lock_guard lock(mutex);
        sizes.push_back(batch.size());
      }
      ++batches;
      opened.wait();
      std::vector<std::optional<int>> out;
      for (const int* r : batch) out.push_back(*r * 2);
      --running;
      return out;
    };
  }
};

// Whether `done` comes true within 10 s (what the test waits for comes within microseconds; a
// batcher that never lets it happen fails the test rather than hang it).
template <typename Done>
bool eventually(Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(request_batcher_test, callers_that_come_during_a_batch_share_the_next_with_their_own_answers) {
  recorder rec;
  batcher b(1, 8, 256, rec.runner());
  std::vector<std::optional<int>> answers(16);
  std::vector<std::thread> callers;
  callers.emplace_back([&] { answers[0] = b.ask(0); });
  const bool out = eventually([&] { return rec.batches == 1; });
  for (int i = 1; i < 16; ++i)
    callers.emplace_back([&, i] { answers[static_cast<std::size_t>(i)] = b.ask(i); });
  // All of them wait, whatever their number, while one batch is out.
  const bool all_wait = out && eventually([&] { return b.waiting() == 15; });
  rec.open.set_value();
  for (auto& t : callers) t.join();
  ASSERT_TRUE(all_wait);
  EXPECT_EQ(rec.sizes, (std::vector<std::size_t>{1, 15}));
  EXPECT_EQ(rec.most_at_once, 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(answers[static_cast<std::size_t>(i)], 2 * i) << i;
  // A batch the runner could not answer (a database that failed) leaves its callers the empty
  // answer.
  batcher failing(1, 8, 256,
                  [](const std::vector<const int*>&) { return std::vector<std::optional<int>>{}; });
  EXPECT_FALSE(failing.ask(3));
}

TEST(request_batcher_test, enough_waiting_go_at_once_beside_the_batch_out_but_no_more) {
  recorder rec;
  batcher b(2, 4, 256, rec.runner());
  std::vector<std::thread> callers;
  std::atomic<int> wrong{0};
  auto ask = [&](int i) { callers.emplace_back([&, i] { wrong += b.ask(i) != 2 * i; }); };
  ask(0);
  bool as_told = eventually([&] { return rec.batches == 1; });
  for (int i = 1; i <= 3; ++i) ask(i);
  // Three wait: too few for a batch of their own. The fourth makes enough: they go beside the
  // first. Then two batches are out, and the next wait however many they are.
  as_told = as_told && eventually([&] { return b.waiting() == 3; });
  ask(4);
  as_told = as_told && eventually([&] { return rec.batches == 2 && b.waiting() == 0; });
  for (int i = 5; i <= 12; ++i) ask(i);
  as_told = as_told && eventually([&] { return b.waiting() == 8; });
  rec.open.set_value();
  for (auto& t : callers) t.join();
  ASSERT_TRUE(as_told);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(rec.most_at_once, 2);
  // Once they come back, the eight go in one batch, or two when both hand their places on.
  ASSERT_GE(rec.sizes.size(), 3u);
  EXPECT_EQ(rec.sizes[0], 1u);
  EXPECT_EQ(rec.sizes[1], 4u);
  std::size_t rest = 0;
  for (std::size_t i = 2; i < rec.sizes.size(); ++i) rest += rec.sizes[i];
  EXPECT_EQ(rest, 8u);
  EXPECT_LE(rec.sizes.size(), 4u);
}

}  // namespace
