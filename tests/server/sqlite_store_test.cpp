// The SQLite engine's log under a steady stream of writes: the copier never finds it empty, so
// the writer must start it again past its bound, and nothing written is lost on the way.
#include "server/sqlite_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/fixtures/scratch_dir.h"

namespace {

TEST(sqlite_store_log, a_steady_stream_of_writes_keeps_the_log_to_its_bound) {
  fixtures::scratch_dir dir("sc-sqlite-log");
  const auto file = (dir / "board.db").string();
  constexpr int bound = 256;  // frames of 1 KB
  constexpr int writers = 4, each = 750;
  {
    std::string error;
    auto store = sqlite_store::open(file, &error, bound);
    ASSERT_TRUE(store) << error;
    // Side by side, so that commits carry several writes, as under load.
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
      threads.emplace_back([&, w] {
        for (int i = 0; i < each; ++i) {
          score_store::score s;
          s.board = "G";
          s.user = "p" + std::to_string(w * each + i);
          s.value = w * each + i;
          s.now_ms = 1'000'000;
          EXPECT_EQ(store->add_score(s, nullptr), score_store::outcome::done);
        }
      });
    for (auto& t : threads) t.join();
    // 3,000 new players write about 9,000 frames; started again, the log holds a few bounds'
    // worth at most.
    EXPECT_LT(std::filesystem::file_size(file + "-wal"), 4u * bound * 1100 + 256 * 1024);
  }
  std::string error;
  auto again = sqlite_store::open(file, &error);
  ASSERT_TRUE(again) << error;
  const auto top = again->top("G", 3).value_or(std::vector<score_store::ranked>{});
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].user, "p2999");
  EXPECT_EQ(top[2].value, 2997);
  for (int n : {0, 1234, 2999})
    EXPECT_EQ(again->best("G", "p" + std::to_string(n)).value_or(-1), n) << n;
}

}  // namespace
