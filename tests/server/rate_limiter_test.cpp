#include "server/rate_limiter.h"

#include <gtest/gtest.h>

namespace {

TEST(rate_limiter_test, a_burst_then_one_more_each_share_of_the_window) {
  rate_limiter limit(3, 60000);  // three a minute
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.take("a", 0)) << i;
  EXPECT_FALSE(limit.take("a", 0));
  EXPECT_EQ(limit.wait_s("a", 0), 20);
  EXPECT_TRUE(limit.take("b", 0)) << "each key has its own bucket";
  EXPECT_FALSE(limit.take("a", 19999));
  EXPECT_TRUE(limit.take("a", 20000));
  EXPECT_FALSE(limit.take("a", 20000));
  // Long quiet fills the bucket, never past its burst.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.take("a", 10'000'000)) << i;
  EXPECT_FALSE(limit.take("a", 10'000'000));
}

TEST(rate_limiter_test, many_keys_cost_bounded_memory) {
  rate_limiter limit(2, 1000, 100);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(limit.take("k" + std::to_string(i), 0));
  // The table is full of keys still counting: a new one waits for room.
  EXPECT_FALSE(limit.take("new", 0));
  EXPECT_EQ(limit.keys(), 100u);
  // Once their buckets have filled again they are forgotten, and room is made.
  EXPECT_TRUE(limit.take("new", 1000));
  EXPECT_EQ(limit.keys(), 1u);
}

}  // namespace
