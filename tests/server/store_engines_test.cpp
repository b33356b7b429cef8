// The board's rules on both storage engines: SQLite, and PostgreSQL started by the test itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "server/score_store.h"
#include "tests/server/postgres_fixture.h"

namespace {

class store_engines_test : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") {
      pg = std::make_unique<postgres_fixture>();
      ASSERT_TRUE(pg->ok()) << pg->error;
      url = pg->url();
    } else {
      file = std::filesystem::temp_directory_path() /
             ("sc-engines-" + std::to_string(::getpid()) + ".db");
      remove_files();
      url = "sqlite:" + file.string();
    }
    std::string error;
    store = score_store::open(url, &error);
    ASSERT_TRUE(store) << error;
  }
  void TearDown() override {
    store.reset();
    if (!file.empty()) remove_files();
  }
  void remove_files() {
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + end);
  }
  score_store::outcome submit(const std::string& user, double value, bool checked = true,
                              long long at_ms = 1'000'000) {
    score_store::score s;
    s.board = "G";
    s.user = user;
    s.value = value;
    s.now_ms = at_ms;
    s.checked = checked;
    s.per_ms = 0.001;
    s.first_max = 10;
    return store->add_score(s, nullptr);
  }
  std::string names(int max) {
    std::string out;
    for (auto& r : store->top("G", max).value_or(std::vector<score_store::ranked>{}))
      out += r.user + "=" + std::to_string(static_cast<int>(r.value)) + " ";
    return out;
  }
  std::unique_ptr<postgres_fixture> pg;
  std::filesystem::path file;
  std::string url;
  std::unique_ptr<score_store> store;
};

TEST_P(store_engines_test, the_top_list_is_each_players_best_and_ties_go_to_who_got_there_first) {
  using o = score_store::outcome;
  EXPECT_EQ(names(40), "");  // an unscored board is an empty record
  EXPECT_EQ(submit("b", 5), o::done);
  EXPECT_EQ(submit("a", 5), o::done);
  EXPECT_EQ(submit("c", 3), o::done);
  EXPECT_EQ(submit("c", 4), o::done);
  EXPECT_EQ(submit("b", 2), o::done);  // lower: taken, the best stays
  EXPECT_EQ(names(40), "b=5 a=5 c=4 ");
  EXPECT_EQ(names(2), "b=5 a=5 ");
  EXPECT_EQ(store->best("G", "c").value_or(-1), 4);
  EXPECT_FALSE(store->best("G", "nobody"));
}

TEST_P(store_engines_test, scores_rise_only_as_fast_as_the_rule_allows) {
  using o = score_store::outcome;
  EXPECT_EQ(submit("a", 11), o::refused);  // a first score above its bound
  EXPECT_EQ(submit("a", 10), o::done);
  EXPECT_EQ(submit("a", 12), o::refused);                // +2 at once
  EXPECT_EQ(submit("a", 13, true, 1'003'000), o::done);  // +3 after three seconds
  EXPECT_EQ(submit("a", 1e9, false), o::done);           // the unchecked path takes any
  EXPECT_EQ(store->best("G", "a").value_or(-1), 1e9);
}

TEST_P(store_engines_test, a_nonce_is_spent_once_and_a_user_made_once) {
  using o = score_store::outcome;
  const score_store::nonce n{"key", "0123456789abcdef", 9'999'999'999'999};
  EXPECT_EQ(store->spend(n), o::done);
  EXPECT_EQ(store->spend(n), o::replayed);
  const score_store::user u{"Ada| 1", "salt$hash", "a@b.org", "tokenhash", 5};
  const score_store::nonce m{"key", "fedcba9876543210", 9'999'999'999'999};
  EXPECT_EQ(store->add_user(u, &m), o::done);
  EXPECT_EQ(store->add_user(u, nullptr), o::refused);
  EXPECT_EQ(store->add_user(u, &m), o::replayed);
  EXPECT_EQ(store->user_count(), 1);
  const auto reg = store->registered("Ada| 1");
  ASSERT_TRUE(reg);
  EXPECT_EQ(reg->token_hash, "tokenhash");
  EXPECT_EQ(reg->registered_ms, 5);
  EXPECT_FALSE(store->registered("Bo"));
}

TEST_P(store_engines_test, writers_at_once_share_commits_and_lose_nothing) {
  const long long before = store->commits();
  std::vector<std::thread> players;
  for (int p = 0; p < 16; ++p)
    players.emplace_back([&, p] {
      for (int i = 1; i <= 8; ++i) submit("p" + std::to_string(p), i, false);
    });
  for (auto& t : players) t.join();
  for (int p = 0; p < 16; ++p) EXPECT_EQ(store->best("G", "p" + std::to_string(p)).value_or(-1), 8);
  EXPECT_LT(store->commits() - before, 16 * 8);
}

TEST_P(store_engines_test, a_read_spends_its_nonce_with_its_list) {
  using o = score_store::outcome;
  auto spent = o::failed;
  const score_store::nonce n{"key", "aaaaaaaaaaaaaaaa", 9'999'999'999'999};
  auto empty = store->spend_and_top(n, "G", 40, &spent);
  EXPECT_EQ(spent, o::done);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());  // an unscored board
  EXPECT_EQ(submit("a", 3), o::done);
  EXPECT_EQ(submit("b", 7), o::done);
  const score_store::nonce m{"key", "bbbbbbbbbbbbbbbb", 9'999'999'999'999};
  auto list = store->spend_and_top(m, "G", 40, &spent);
  EXPECT_EQ(spent, o::done);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].user, "b");
  auto again = store->spend_and_top(m, "G", 40, &spent);
  EXPECT_EQ(spent, o::replayed);
  EXPECT_TRUE(!again || again->empty());
}

INSTANTIATE_TEST_SUITE_P(engines, store_engines_test, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
