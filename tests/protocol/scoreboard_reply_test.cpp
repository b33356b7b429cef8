#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "protocol/reply_writer.h"
#include "protocol/scoreboard_reply.h"

namespace {

struct row {
  std::string user;
  double value;
};

// The answers as the server writes them, read as the game's client reads them.
TEST(scoreboard_reply_test, the_client_reads_every_answer_the_server_writes) {
  const auto top = protocol::game_record::read(protocol::reply_writer::ranking(
      std::string("SYYS"), std::vector<row>{{"Ada", 12}, {"Bo \"B\"\n", 2.5}}));
  ASSERT_TRUE(top);
  EXPECT_EQ(top->name, "SYYS");
  ASSERT_EQ(top->scores.size(), 2u);
  EXPECT_EQ(top->scores[0].user_name, "Ada");
  EXPECT_EQ(top->scores[0].value, 12);
  EXPECT_EQ(top->scores[1].user_name, "Bo \"B\"\n");
  EXPECT_EQ(top->scores[1].value, 2.5);

  const auto made = protocol::game_record::read(protocol::reply_writer::registered("Ada", "t0k"));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->token, "t0k");

  const auto taken =
      protocol::game_record::read(protocol::reply_writer::score_taken("SYYS", "Ada", 7));
  ASSERT_TRUE(taken);
  ASSERT_EQ(taken->scores.size(), 1u);
  EXPECT_EQ(taken->scores[0].value, 7);

  const auto place =
      protocol::game_record::read(protocol::reply_writer::standing("SYYS", "Ada", 3, 40, 12));
  ASSERT_TRUE(place);
  EXPECT_EQ(place->rank, 3);
  EXPECT_EQ(place->players, 40);
  EXPECT_EQ(place->best, 12);

  EXPECT_EQ(nlohmann::json::parse(protocol::reply_writer::report_taken()),
            nlohmann::json({{"ok", true}}));
}

// The top list is written by hand; it writes numbers as the JSON library does and escapes what
// JSON needs escaped.
TEST(scoreboard_reply_test, the_top_list_is_the_json_the_library_would_write) {
  const std::vector<row> rows{{"a", 12}, {"b", 2.5}, {"c", 1e20}, {"d\x01\\", 0}};
  EXPECT_EQ(protocol::reply_writer::ranking(std::string("G"), rows),
            R"({"game":"G","scores":[{"user":"a","value":12.0},{"user":"b","value":2.5},)"
            R"({"user":"c","value":1e+20},{"user":"d\u0001\\","value":0.0}]})");
  nlohmann::json library{{"game", "G"}, {"scores", nlohmann::json::array()}};
  for (const auto& r : rows) library["scores"].push_back({{"user", r.user}, {"value", r.value}});
  EXPECT_EQ(nlohmann::json::parse(protocol::reply_writer::ranking(std::string("G"), rows)),
            library);
}

TEST(scoreboard_reply_test, a_body_that_is_not_an_answer_reads_as_none_or_as_it_is) {
  EXPECT_FALSE(protocol::game_record::read("<html>"));
  EXPECT_FALSE(protocol::game_record::read("[1]"));
  // Members of the wrong kind, and rows without a name or a number, are left out.
  const auto odd = protocol::game_record::read(
      R"({"game":5,"rank":"1","scores":[{"user":"a"},{"user":"b","value":"2"},{"user":"c","value":3}]})");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->name, "");
  EXPECT_EQ(odd->rank, 0);
  ASSERT_EQ(odd->scores.size(), 1u);
  EXPECT_EQ(odd->scores[0].user_name, "c");
}

TEST(scoreboard_reply_test, a_refusal_says_its_kind_and_a_clock_refusal_the_servers_time) {
  const auto clock =
      protocol::refusal::read(protocol::refusal{"timestamp", "too far", 1767225600}.body());
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->error, "timestamp");
  EXPECT_EQ(clock->why, "too far");
  EXPECT_EQ(clock->server_time, 1767225600);
  EXPECT_EQ(nlohmann::json::parse(protocol::refusal{"token", "no token"}.body()),
            nlohmann::json({{"error", "token"}, {"why", "no token"}}));
  EXPECT_FALSE(protocol::refusal::read(R"({"ok":true})"));
  EXPECT_FALSE(protocol::refusal::read("not json"));
  const auto bare = protocol::refusal::read(R"({"error":"timestamp","server_time":"soon"})");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->server_time);
}

}  // namespace
