// The board's rules on both storage engines: SQLite, and PostgreSQL started by the test itself.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "server/score_store.h"
#include "tests/server/engine_database.h"

namespace {

class store_engines_test : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    database = std::make_unique<engine_database>(GetParam(), "engines");
    ASSERT_TRUE(database->ok()) << database->error;
    url = database->url;
    file = database->file;
    std::string error;
    store = score_store::open(url, &error);
    ASSERT_TRUE(store) << error;
  }
  void TearDown() override {
    store.reset();
    database.reset();
  }
  // `token`: the hash of the token a request carried, when the name's owner is to be checked.
  score_store::outcome submit(const std::string& user, double value, bool checked = true,
                              long long at_ms = 1'000'000,
                              std::optional<std::string> token = std::nullopt) {
    score_store::score s;
    s.board = "G";
    s.user = user;
    s.value = value;
    s.now_ms = at_ms;
    s.checked = checked;
    s.per_ms = 0.001;
    s.first_max = 10;
    s.token_hash = std::move(token);
    return store->add_score(s, nullptr);
  }
  std::string names(int max) {
    std::string out;
    for (auto& r : store->top("G", max).value_or(std::vector<score_store::ranked>{}))
      out += r.user + "=" + std::to_string(static_cast<int>(r.value)) + " ";
    return out;
  }
  // Runs `sql` on the database behind the store's back, as an older version of the server would
  // have left it (the store closed first).
  void as_an_older_version_left_it(const char* sql) {
    if (GetParam() == "postgresql") {
      PGconn* c = PQconnectdb(url.c_str());
      PQclear(PQexec(c, sql));
      PQfinish(c);
    } else {
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
  }
  std::unique_ptr<engine_database> database;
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

// Every player who declined the leaderboard sends under the one marker name: its scores are kept,
// but the row is nobody's, so no list shows it and no rank counts it.
TEST_P(store_engines_test, the_opt_out_markers_row_is_kept_but_neither_listed_nor_ranked) {
  const std::string marker = "5891";
  ASSERT_EQ(submit("a", 9), score_store::outcome::done);
  ASSERT_EQ(submit(marker, 7), score_store::outcome::done);
  ASSERT_EQ(submit("b", 7), score_store::outcome::done);  // the marker's 7 came first
  ASSERT_EQ(submit("c", 3), score_store::outcome::done);
  EXPECT_EQ(store->best("G", marker).value_or(-1), 7);
  EXPECT_EQ(names(40), "a=9 b=7 c=3 ");
  EXPECT_EQ(names(1), "a=9 ");
  auto rank_of = [&](const std::string& who) {
    bool failed = true;
    auto st = store->rank("G", who, &failed);
    EXPECT_FALSE(failed) << who;
    return st ? std::to_string(st->rank) + "/" + std::to_string(st->players) : "none";
  };
  EXPECT_EQ(rank_of("a"), "1/3");
  EXPECT_EQ(rank_of("b"), "2/3");
  EXPECT_EQ(rank_of("c"), "3/3");
  EXPECT_EQ(rank_of(marker), "none");
  // The marker above everyone moves no one's place either.
  ASSERT_EQ(submit(marker, 12, false), score_store::outcome::done);
  EXPECT_EQ(names(40), "a=9 b=7 c=3 ");
  EXPECT_EQ(rank_of("a"), "1/3");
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

  // A score's nonce is spent with the score: once, and not after a spend of its own.
  score_store::score s;
  s.board = "G";
  s.user = "Bo";
  s.value = 4;
  const score_store::nonce k{"ke\"y\\", "00aa", 9'999'999'999'999};
  EXPECT_EQ(store->add_score(s, &k), o::done);
  s.value = 6;
  EXPECT_EQ(store->add_score(s, &k), o::replayed);
  EXPECT_EQ(store->best("G", "Bo").value_or(-1), 4);
  if (GetParam() == "postgresql") {  // one table of nonces, however each was spent
    EXPECT_EQ(store->add_score(s, &n), o::replayed);
    EXPECT_EQ(store->spend(k), o::replayed);
    EXPECT_EQ(store->best("G", "Bo").value_or(-1), 4);
  }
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

TEST_P(store_engines_test, a_rank_counts_the_better_bests_and_the_ties_reached_earlier) {
  // b and c tie at 7, b first; a rises past both; d never scored.
  ASSERT_EQ(submit("a", 5), score_store::outcome::done);
  ASSERT_EQ(submit("b", 7), score_store::outcome::done);
  ASSERT_EQ(submit("c", 7), score_store::outcome::done);
  ASSERT_EQ(submit("e", 3), score_store::outcome::done);
  auto rank_of = [&](const std::string& who) {
    bool failed = true;
    auto st = store->rank("G", who, &failed);
    EXPECT_FALSE(failed);
    return st ? std::to_string(st->rank) + "/" + std::to_string(st->players) + "@" +
                    std::to_string(static_cast<int>(st->value))
              : "none";
  };
  const struct {
    const char* who;
    const char* before;
    const char* after;
  } cases[] = {
      {"b", "1/4@7", "2/4@7"}, {"c", "2/4@7", "3/4@7"}, {"a", "3/4@5", "1/4@9"},
      {"e", "4/4@3", "4/4@3"}, {"d", "none", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(rank_of(c.who), c.before) << c.who;
  ASSERT_EQ(submit("a", 9, false), score_store::outcome::done);
  ASSERT_EQ(submit("e", 2), score_store::outcome::done);  // lower: the best and rank stay
  ASSERT_EQ(submit("c", 100, true), score_store::outcome::refused);  // too fast: nothing moves
  for (const auto& c : cases) EXPECT_EQ(rank_of(c.who), c.after) << c.who;
  bool failed = true;
  EXPECT_FALSE(store->rank("other board", "a", &failed));
  EXPECT_FALSE(failed);
  // The ranks stand on the database's rows, not on the process: a new store reads the same.
  store.reset();
  std::string error;
  store = score_store::open(url, &error);
  ASSERT_TRUE(store) << error;
  for (const auto& c : cases) EXPECT_EQ(rank_of(c.who), c.after) << c.who;
}

// Ties reached far apart in the board's order (on PostgreSQL the order's numbers are moved on
// between them here, behind the store's back) are counted in the order they were reached.
TEST_P(store_engines_test, ties_reached_far_apart_are_ranked_in_the_order_reached) {
  auto rank_of = [&](const std::string& who) {
    bool failed = true;
    const auto st = store->rank("G", who, &failed);
    EXPECT_FALSE(failed) << who;
    return st ? st->rank : 0;
  };
  auto jump = [&](long long places) {
    if (GetParam() == "postgresql")
      as_an_older_version_left_it(
          ("SELECT setval('best_scores_reached', nextval('best_scores_reached') + " +
           std::to_string(places) + ")")
              .c_str());
  };
  // a and b in one band, c two bands on, d and e far beyond, f at once after e; z above them.
  ASSERT_EQ(submit("z", 9), score_store::outcome::done);
  for (auto [who, gap] :
       {std::pair{"a", 0}, {"b", 0}, {"c", 40'000}, {"d", 1'000'000}, {"e", 0}, {"f", 0}}) {
    jump(gap);
    ASSERT_EQ(submit(who, 5), score_store::outcome::done) << who;
  }
  for (auto [who, rank] :
       {std::pair{"z", 1}, {"a", 2}, {"b", 3}, {"c", 4}, {"d", 5}, {"e", 6}, {"f", 7}})
    EXPECT_EQ(rank_of(who), rank) << who;
  // b leaves the tie for a better best, the rest close up behind; then c reaches z's best.
  jump(70'000);
  ASSERT_EQ(submit("b", 6), score_store::outcome::done);
  for (auto [who, rank] :
       {std::pair{"z", 1}, {"b", 2}, {"a", 3}, {"c", 4}, {"d", 5}, {"e", 6}, {"f", 7}})
    EXPECT_EQ(rank_of(who), rank) << who;
  ASSERT_EQ(submit("c", 9, false), score_store::outcome::done);  // a tie with z, reached after it
  for (auto [who, rank] :
       {std::pair{"z", 1}, {"c", 2}, {"b", 3}, {"a", 4}, {"d", 5}, {"e", 6}, {"f", 7}})
    EXPECT_EQ(rank_of(who), rank) << who;
}

// A database an older server left with its counts of players per best: the next open drops them
// (the ranks come from the players' rows) and ranks as before.
TEST_P(store_engines_test, a_database_with_an_older_servers_counts_ranks_from_its_rows) {
  if (GetParam() != "postgresql") GTEST_SKIP() << "SQLite dropped its counts long ago";
  for (auto [who, value] : {std::pair{"a", 3}, {"b", 8}, {"c", 8}, {"d", 1}, {"e", 8}})
    ASSERT_EQ(submit(who, value), score_store::outcome::done);
  store.reset();
  as_an_older_version_left_it(
      "CREATE TABLE score_counts (board TEXT NOT NULL, level INTEGER NOT NULL, key DOUBLE "
      "PRECISION NOT NULL, players BIGINT NOT NULL, PRIMARY KEY (board, level, key)); INSERT INTO "
      "score_counts VALUES ('G', 0, 8, 99)");
  std::string error;
  store = score_store::open(url, &error);
  ASSERT_TRUE(store) << error;
  bool failed = true;
  for (auto [who, rank] : {std::pair{"b", 1}, {"c", 2}, {"e", 3}, {"a", 4}, {"d", 5}}) {
    const auto st = store->rank("G", who, &failed);
    ASSERT_TRUE(st) << who;
    EXPECT_EQ(st->rank, rank) << who;
    EXPECT_EQ(st->players, 5);
  }
  ASSERT_EQ(submit("c", 9, false), score_store::outcome::done);
  EXPECT_EQ(store->rank("G", "c", &failed)->rank, 1);
  EXPECT_EQ(store->rank("G", "e", &failed)->rank, 3);
  PGconn* c = PQconnectdb(url.c_str());
  PGresult* r = PQexec(c, "SELECT to_regclass('score_counts') IS NULL");
  EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)), "t");
  PQclear(r);
  PQfinish(c);
}

// Two servers on one database: each ranks the other's writes as soon as they are acknowledged,
// first scores and rises alike, and a server that missed moves (let go of before it read them,
// or rows loaded in bulk) makes its ranks again from the rows.
TEST_P(store_engines_test, a_second_server_ranks_the_first_ones_writes_at_once) {
  if (GetParam() != "postgresql") GTEST_SKIP() << "one server holds a SQLite file";
  std::string error;
  auto other = score_store::open(url, &error);
  ASSERT_TRUE(other) << error;
  auto rank_on = [](score_store& s, const std::string& who) {
    bool failed = true;
    const auto st = s.rank("G", who, &failed);
    EXPECT_FALSE(failed) << who;
    return st ? std::to_string(st->rank) + "/" + std::to_string(st->players) : "none";
  };
  ASSERT_EQ(submit("a", 5), score_store::outcome::done);
  EXPECT_EQ(rank_on(*other, "a"), "1/1");
  ASSERT_EQ(submit("b", 7), score_store::outcome::done);
  EXPECT_EQ(rank_on(*other, "a"), "2/2");
  ASSERT_EQ(submit("a", 9, false), score_store::outcome::done);
  EXPECT_EQ(rank_on(*other, "a"), "1/2");
  EXPECT_EQ(rank_on(*other, "b"), "2/2");
  // Writes through both, interleaved, ranked alike by both.
  score_store::score s;
  s.board = "G";
  s.checked = false;
  for (int i = 0; i < 40; ++i) {
    s.user = "p" + std::to_string(i % 7);
    s.value = i % 5;  // below a's and b's
    ASSERT_EQ((i % 2 ? *other : *store).add_score(s, nullptr), score_store::outcome::done);
  }
  for (const char* who : {"a", "b", "p0", "p3", "p6"})
    EXPECT_EQ(rank_on(*store, who), rank_on(*other, who)) << who;

  // The moves let go of before `other` read them: it makes its ranks again from the rows.
  ASSERT_EQ(rank_on(*other, "a"), "1/9");
  ASSERT_EQ(submit("c", 8), score_store::outcome::done);
  ASSERT_EQ(submit("a", 12, false), score_store::outcome::done);
  as_an_older_version_left_it("DELETE FROM score_moves");
  EXPECT_EQ(rank_on(*other, "c"), "2/10");
  EXPECT_EQ(rank_on(*other, "a"), "1/10");
  // Rows loaded in bulk through one server are ranked by the other.
  std::vector<score_store::score> bulk(3, s);
  for (int i = 0; i < 3; ++i) {
    bulk[static_cast<std::size_t>(i)].user = "bulk" + std::to_string(i);
    bulk[static_cast<std::size_t>(i)].value = 100 + i;
  }
  ASSERT_TRUE(store->bulk_load({}, bulk));
  EXPECT_EQ(rank_on(*other, "bulk2"), "1/13");
  EXPECT_EQ(rank_on(*other, "a"), "4/13");
}

TEST_P(store_engines_test, a_registered_name_takes_scores_with_its_token_from_its_registration) {
  using o = score_store::outcome;
  const long long now = 1'000'000;
  ASSERT_EQ(store->add_user({"Ada", "h", "a@b.org", "tokenhash", now - 5000}, nullptr), o::done);
  ASSERT_EQ(store->add_user({"Old", "h", "o@b.org", "", now - 5000}, nullptr), o::done);
  const struct {
    const char* user;
    double value;
    std::optional<std::string> token;
    o expected;
  } cases[] = {
      {"Ada", 1, std::string("forged"), o::not_theirs},
      {"Ada", 1, std::string(""), o::not_theirs},
      // The token vouches for a first score on a new board: a player who has played long
      // brings the count they have made...
      {"Ada", 1500, std::string("tokenhash"), o::done},
      // ...and from there it rises by the usual rule.
      {"Ada", 1503, std::string("tokenhash"), o::refused},
      {"Ada", 6.5, std::string(""), o::not_theirs},  // a row already there changes nothing
      {"Old", 3, std::string(""), o::done},          // registered before tokens existed
      {"Nobody", 9, std::string(""), o::done},       // never registered: open, bound by first_max
      {"Nobody2", 11, std::string(""), o::refused},
  };
  for (const auto& c : cases)
    EXPECT_EQ(submit(c.user, c.value, true, now, c.token), c.expected) << c.user << " " << c.value;
  EXPECT_EQ(store->best("G", "Ada").value_or(-1), 1500);
}

// "p11", "P11", "p11 " and a Cyrillic "р11" are one name: the first registered holds it, a
// look-alike cannot be registered beside it, and a score sent under a look-alike goes to the
// registered player, with that player's token only.
TEST_P(store_engines_test, look_alike_names_are_one_player) {
  using o = score_store::outcome;
  const long long now = 1'000'000;
  ASSERT_EQ(store->add_user({"p11", "h", "a@b.org", "tokenhash", now - 5000}, nullptr), o::done);
  for (const char* alike : {"P11",
                            "\u0440"
                            "11",
                            "\uff50"
                            "11",
                            "p\u200d11"})
    EXPECT_EQ(store->add_user({alike, "h", "x@b.org", "other", now}, nullptr), o::refused) << alike;
  EXPECT_EQ(store->user_count(), 1);
  EXPECT_TRUE(store->registered("P11"));
  EXPECT_EQ(submit("P11", 3, true, now, std::string("")), o::not_theirs);
  EXPECT_EQ(submit("\u0440"
                   "11",
                   3, true, now, std::string("forged")),
            o::not_theirs);
  EXPECT_EQ(submit("P11", 3, true, now, std::string("tokenhash")), o::done);
  EXPECT_EQ(names(5), "p11=3 ");
  EXPECT_FALSE(store->best("G", "P11"));
}

// Names kept before names had keys get them at the next open; of two old names with one key,
// the first registered holds it and the other still takes its own scores by its exact name.
TEST_P(store_engines_test, names_kept_before_keys_get_them_when_opened) {
  using o = score_store::outcome;
  ASSERT_EQ(store->add_user({"Ann", "h", "a@b.org", "first", 10}, nullptr), o::done);
  store.reset();
  const char* older =
      "UPDATE users SET name_key = NULL; INSERT INTO users (name, password, email, token_hash, "
      "registered_ms) VALUES ('ann', 'h', 'b@b.org', 'second', 20)";
  as_an_older_version_left_it(older);
  std::string error;
  store = score_store::open(url, &error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->registered("ANN").value_or(score_store::registration{}).token_hash, "first");
  EXPECT_EQ(store->registered("ann").value_or(score_store::registration{}).token_hash, "second");
  EXPECT_EQ(store->add_user({"aNN", "h", "c@b.org", "third", 30}, nullptr), o::refused);
  EXPECT_EQ(submit("ann", 2, true, 1'000'000, std::string("second")), o::done);
  EXPECT_EQ(names(5), "ann=2 ");
}

// A top list may be answered from the instance's memory for a short while (on PostgreSQL, where
// every read is a round trip), but the instance's own writes are in it at once; another
// instance's come after that while.
TEST_P(store_engines_test, a_top_list_shows_its_own_writes_at_once) {
  std::string error;
  score_store::open_options long_cache;
  long_cache.top_cache = std::chrono::minutes(1);
  store.reset();
  store = score_store::open(url, &error, long_cache);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(submit("a", 3), score_store::outcome::done);
  EXPECT_EQ(names(40), "a=3 ");
  EXPECT_EQ(names(1), "a=3 ");
  EXPECT_EQ(submit("b", 7), score_store::outcome::done);
  EXPECT_EQ(names(40), "b=7 a=3 ") << "the instance's own write";
  // One SQLite file has one server; PostgreSQL has many.
  if (GetParam() == "postgresql") {
    auto other = score_store::open(url, &error, long_cache);
    ASSERT_TRUE(other) << error;
    score_store::score s;
    s.board = "G";
    s.user = "c";
    s.value = 9;
    ASSERT_EQ(other->add_score(s, nullptr), score_store::outcome::done);
    EXPECT_EQ(names(40), "b=7 a=3 ") << "another instance's write, within the while";
    auto fresh = score_store::open(url, &error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(fresh->top("G", 40).value_or(std::vector<score_store::ranked>{}).size(), 3u);
  }
}

TEST_P(store_engines_test, boards_named_with_quotes_commas_and_braces_are_counted_like_any) {
  const std::string board = "a \"b\\c\", {d}";
  for (auto [who, value] : {std::pair{"p", 4}, {"q", 6}}) {
    score_store::score s;
    s.board = board;
    s.user = who;
    s.value = value;
    ASSERT_EQ(store->add_score(s, nullptr), score_store::outcome::done);
  }
  bool failed = true;
  const auto st = store->rank(board, "p", &failed);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->rank, 2);
  EXPECT_EQ(st->players, 2);
}

TEST_P(store_engines_test, the_preload_counts_its_players_for_the_ranks) {
  std::vector<score_store::user> users;
  std::vector<score_store::score> scores;
  for (int i = 0; i < 50; ++i) {
    score_store::score s;
    s.board = "G";
    s.user = "p" + std::to_string(i);
    s.value = (i % 5) * 20;  // 0 to 80: bests in three bands of 32
    scores.push_back(s);
  }
  ASSERT_TRUE(store->bulk_load(users, scores));
  ASSERT_TRUE(store->bulk_loaded());
  bool failed = true;
  const auto st = store->rank("G", "p4", &failed);  // the first of ten at 80, the best
  ASSERT_TRUE(st);
  EXPECT_EQ(st->rank, 1);
  EXPECT_EQ(st->players, 50);
  const auto last = store->rank("G", "p45", &failed);  // the last of ten at 0
  ASSERT_TRUE(last);
  EXPECT_EQ(last->rank, 50);
  const auto middle = store->rank("G", "p12", &failed);  // the third of ten at 40
  ASSERT_TRUE(middle);
  EXPECT_EQ(middle->rank, 23);
  // Rising across a band moves the player past the ones between.
  score_store::score up;
  up.board = "G";
  up.user = "p45";
  up.value = 70;
  ASSERT_EQ(store->add_score(up, nullptr), score_store::outcome::done);
  EXPECT_EQ(store->rank("G", "p45", &failed)->rank, 11);
  EXPECT_EQ(store->rank("G", "p12", &failed)->rank, 24);
}

TEST_P(store_engines_test, reports_are_kept_and_limited_a_day_by_player_and_by_address) {
  using o = score_store::outcome;
  const long long day = 86'400'000, now = 100 * day;
  auto report = [&](const std::string& user, const std::string& address, long long at,
                    const std::string& image = "17") {
    score_store::report r{"en", image, "wrong_answer", "", "1.0", user, address, at};
    return store->add_report(r, nullptr);
  };
  // Ten a day from one address; the ones of yesterday no longer count.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(report("", "192.0.2.1", now - day - 1), o::done);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(report("", "192.0.2.1", now), o::done) << i;
  EXPECT_EQ(report("", "192.0.2.1", now), o::refused);
  EXPECT_EQ(report("", "192.0.2.2", now), o::done);  // another address
  // A player's ten count whatever address they come from.
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(report("Ada", "198.51.100." + std::to_string(i), now, "5"), o::done) << i;
  EXPECT_EQ(report("Ada", "203.0.113.9", now), o::refused);
  score_store::report typo{"de", "5", "typo", "Tippfehler", "1.0", "", "203.0.113.10", now};
  ASSERT_EQ(store->add_report(typo, nullptr), o::done);

  const auto groups = store->report_groups();
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->size(), 3u);
  EXPECT_EQ((*groups)[0].image, "17");  // the most reported first
  EXPECT_EQ((*groups)[0].count, 21);
  EXPECT_EQ((*groups)[1].language + (*groups)[1].image, "en5");
  EXPECT_EQ((*groups)[1].count, 10);
  EXPECT_EQ((*groups)[2].language, "de");
  EXPECT_EQ((*groups)[2].reasons.at("typo"), 1);
  EXPECT_EQ((*groups)[2].texts, std::vector<std::string>{"Tippfehler"});
}

INSTANTIATE_TEST_SUITE_P(engines, store_engines_test, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
