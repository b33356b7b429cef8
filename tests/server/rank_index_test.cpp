// The SQLite engine's ranks in memory, against a plain sorted list doing the same moves.
#include "server/rank_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

using key = rank_index::key;

// What the index must say: the players ahead, counted one by one.
long long rank_by_counting(const std::vector<key>& all, key k) {
  long long ahead = 0;
  for (const auto& o : all)
    if (o.best > k.best || (o.best == k.best && o.reached < k.reached)) ++ahead;
  return ahead + 1;
}

// Thousands of players on few scores (every chunk full of ties, chunks split and emptied), bests
// that rise by one or jump, newcomers, and a second board beside: every rank as counted.
TEST(rank_index, every_place_matches_the_players_counted_one_by_one_through_splits_and_moves) {
  rank_index index;
  std::mt19937 rng(7);
  std::map<int, key> players;  // player -> their key on board "a"
  long long next_reached = 1;
  for (int round = 0; round < 12; ++round) {
    std::vector<rank_index::change> batch;
    for (int i = 0; i < 700; ++i) {
      const int who = static_cast<int>(rng() % 3000);
      const auto was = players.find(who);
      const double best = was == players.end()
                              ? static_cast<double>(rng() % 20)
                              : was->second.best + (rng() % 4 == 0 ? 1 + rng() % 30 : 1);
      const key to{best, next_reached++};
      batch.push_back({"a", was == players.end() ? std::nullopt : std::optional(was->second), to});
      players[who] = to;
    }
    batch.push_back({"b", std::nullopt, {5, next_reached++}});
    index.apply(batch);
    std::vector<key> all;
    for (const auto& [who, k] : players) all.push_back(k);
    for (int probe = 0; probe < 200; ++probe) {
      const key k = all[rng() % all.size()];
      const auto p = index.find("a", k);
      ASSERT_TRUE(p);
      ASSERT_EQ(p->rank, rank_by_counting(all, k)) << "round " << round;
      ASSERT_EQ(p->players, static_cast<long long>(all.size()));
    }
  }
  EXPECT_EQ(index.find("b", {5, 0})->players, 12);
}

TEST(rank_index, an_unknown_board_has_no_place_and_an_unknown_key_the_place_it_would_take) {
  rank_index index;
  EXPECT_FALSE(index.find("a", {1, 1}));
  index.apply(
      {{"a", std::nullopt, {10, 1}}, {"a", std::nullopt, {10, 3}}, {"a", std::nullopt, {4, 2}}});
  const struct {
    key k;
    long long rank;
  } cases[] = {{{11, 9}, 1}, {{10, 1}, 1}, {{10, 2}, 2}, {{10, 3}, 2}, {{4, 2}, 3}, {{0, 9}, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(index.find("a", c.k)->rank, c.rank) << c.k.best << "@" << c.k.reached;
  // Moving a key that is not there (a stale row) still places the new one, and loses no player.
  index.apply({{"a", key{99, 99}, {12, 4}}});
  EXPECT_EQ(index.find("a", {12, 4})->rank, 1);
  EXPECT_EQ(index.find("a", {12, 4})->players, 4);
}

}  // namespace
