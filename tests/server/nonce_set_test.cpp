#include "server/nonce_set.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(nonce_set_test, a_nonce_is_taken_once_until_it_expires) {
  nonce_set spent;
  const long long now = 10'000'000;
  EXPECT_TRUE(spent.spend("key", "n1", now + 60'000, now));
  EXPECT_FALSE(spent.spend("key", "n1", now + 60'000, now + 1000));
  EXPECT_TRUE(spent.spend("other", "n1", now + 60'000, now));  // another app's
  // Long after it expired, its table is gone and the nonce is new again.
  EXPECT_TRUE(spent.spend("key", "n1", now + 400'000, now + 300'000));
}

TEST(nonce_set_test, many_nonces_are_all_remembered_and_expired_ones_forgotten) {
  nonce_set spent;
  const long long now = 10'000'000;
  for (int i = 0; i < 100'000; ++i)
    ASSERT_TRUE(spent.spend("key", "nonce-" + std::to_string(i), now + 660'000, now)) << i;
  EXPECT_EQ(spent.size(), 100'000u);
  for (int i = 0; i < 100'000; i += 997)
    EXPECT_FALSE(spent.spend("key", "nonce-" + std::to_string(i), now + 660'000, now)) << i;
  // Once they have expired, a spend in every shard drops their tables.
  for (int i = 0; i < 1000; ++i)
    spent.spend("key", "later-" + std::to_string(i), now + 2'000'000, now + 1'000'000);
  EXPECT_EQ(spent.size(), 1000u);
}

}  // namespace
