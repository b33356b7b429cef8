// Group commit with the disk sync apart from the commit: no caller hears of a write before the
// sync that follows its batch, and a sync that fails fails every batch it was to cover.
#include "server/group_committer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using result = group_committer::result;

TEST(group_committer, a_write_is_told_only_after_the_sync_behind_its_commit) {
  for (const bool sync_works : {true, false}) {
    std::promise<void> let_sync;
    auto sync_may_go = let_sync.get_future().share();
    std::atomic<int> syncs{0};
    group_committer committer(
        1, 64,
        [](int, const std::vector<group_committer::write*>& batch) {
          for (auto* w : batch) (*w)(0);
          return true;
        },
        [&] {
          sync_may_go.wait();
          ++syncs;
          return sync_works;
        });
    std::promise<result> told;
    committer.submit([](int) { return result::done; }, [&](result r) { told.set_value(r); });
    auto heard = told.get_future();
    // Committed, but not on disk: nothing is said.
    EXPECT_EQ(heard.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    let_sync.set_value();
    ASSERT_EQ(heard.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(heard.get(), sync_works ? result::done : result::failed);
    EXPECT_GE(syncs.load(), 1);
  }
}

}  // namespace
