#include "protocol/scoreboard_calls.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

const std::string owner(64, 'a');

// What the game's client puts on the wire, field by field: the server reads these names, so a
// field left out (a player's token) or renamed is a player locked out of the board.
TEST(scoreboard_calls_test, each_call_goes_on_the_wire_with_its_fields) {
  const struct {
    const char* what;
    std::string path;
    const char* wire_path;
    std::string body;
    json expected;
  } cases[] = {
      {"a registration with the owner secret",
       protocol::registration::path,
       "/users",
       protocol::registration{"Ada| 123", "pw", "a@b.org", owner}.body(),
       {{"name", "Ada| 123"}, {"password", "pw"}, {"email", "a@b.org"}, {"secret", owner}}},
      {"a registration without one",
       protocol::registration::path,
       "/users",
       protocol::registration{"Ada| 123", "pw", "a@b.org", {}}.body(),
       {{"name", "Ada| 123"}, {"password", "pw"}, {"email", "a@b.org"}}},
      {"a registered player's score carries the token",
       protocol::score_submission::path,
       "/scores",
       protocol::score_submission{"SYYS", "Ada| 123", 12, "t0k"}.body(),
       {{"game", "SYYS"}, {"user", "Ada| 123"}, {"score", 12.0}, {"token", "t0k"}}},
      {"an unregistered name's score has none",
       protocol::score_submission::path,
       "/scores",
       protocol::score_submission{"SYYS", "Bo", 2.5, ""}.body(),
       {{"game", "SYYS"}, {"user", "Bo"}, {"score", 2.5}}},
      {"a top list",
       protocol::top_query::path,
       "/top",
       protocol::top_query{"SYYS", 10}.body(),
       {{"game", "SYYS"}, {"max", 10}}},
      {"a rank",
       protocol::rank_query::path,
       "/rank",
       protocol::rank_query{"SYYS", "Bo"}.body(),
       {{"game", "SYYS"}, {"user", "Bo"}}},
      {"a report, every field sent",
       protocol::problem_report::path,
       "/reports",
       protocol::problem_report{"en", "q12", "typo", "", "1.2", ""}.body(),
       {{"language", "en"},
        {"image", "q12"},
        {"reason", "typo"},
        {"text", ""},
        {"version", "1.2"},
        {"user", ""}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.path, c.wire_path) << c.what;
    EXPECT_EQ(json::parse(c.body), c.expected) << c.what << ": " << c.body;
  }
  // The top list's count is a whole number: the server takes no other.
  EXPECT_TRUE(json::parse(protocol::top_query{"G", 3}.body())["max"].is_number_integer());
}

// The server reads what a body holds and judges it itself: a text of the wrong kind reads as
// missing, a number of the wrong kind as none.
TEST(scoreboard_calls_test, the_server_reads_each_field_as_it_is_or_as_missing) {
  const auto user = protocol::registration::read(json{{"name", 5}, {"email", "e"}});
  EXPECT_EQ(user.name, "");
  EXPECT_EQ(user.password, "");
  EXPECT_EQ(user.email, "e");
  EXPECT_FALSE(user.secret);
  EXPECT_FALSE(protocol::registration::read(json{{"secret", nullptr}}).secret);
  // A secret of the wrong kind is there, and breaks the secret's rule.
  EXPECT_EQ(protocol::registration::read(json{{"secret", 7}}).secret,
            std::optional<std::string>(""));
  EXPECT_EQ(protocol::registration::read(json{{"secret", "abc"}}).secret,
            std::optional<std::string>("abc"));

  EXPECT_FALSE(protocol::score_submission::read(json{{"score", "12"}}).score);
  EXPECT_EQ(protocol::score_submission::read(json{{"score", 3}}).score, 3.0);
  EXPECT_EQ(protocol::score_submission::read(json{{"token", 9}}).token, "");
  EXPECT_FALSE(protocol::top_query::read(json{{"max", 2.5}}).max);
  EXPECT_EQ(protocol::top_query::read(json{{"max", 7}}).max, 7);

  EXPECT_FALSE(protocol::problem_report::read(json{{"text", 5}}));
  const auto report = protocol::problem_report::read(json{{"text", nullptr}, {"language", "en"}});
  ASSERT_TRUE(report);
  EXPECT_EQ(report->text, "");
  EXPECT_EQ(report->language, "en");

  // Not an object: nothing to read.
  EXPECT_EQ(protocol::rank_query::read(json::array({1, 2})).game, "");
  EXPECT_FALSE(protocol::problem_report::read(json::array()));
}

// What the client writes the server reads back, every field of every call.
TEST(scoreboard_calls_test, what_the_client_writes_the_server_reads_back) {
  const protocol::registration r{"Ada| 123", "pw", "a@b.org", owner};
  const auto r2 = protocol::registration::read(json::parse(r.body()));
  EXPECT_EQ(std::tie(r2.name, r2.password, r2.email, r2.secret),
            std::tie(r.name, r.password, r.email, r.secret));

  const protocol::score_submission s{"SYYS", "Ada| 123", 1e20, "t0k"};
  const auto s2 = protocol::score_submission::read(json::parse(s.body()));
  EXPECT_EQ(std::tie(s2.game, s2.user, s2.score, s2.token),
            std::tie(s.game, s.user, s.score, s.token));

  const protocol::top_query t{"SYYS", 100};
  const auto t2 = protocol::top_query::read(json::parse(t.body()));
  EXPECT_EQ(std::tie(t2.game, t2.max), std::tie(t.game, t.max));

  const protocol::rank_query q{"SYYS", "\u0645\u06cc\u200c"};
  const auto q2 = protocol::rank_query::read(json::parse(q.body()));
  EXPECT_EQ(std::tie(q2.game, q2.user), std::tie(q.game, q.user));

  const protocol::problem_report p{"pt-br", "q7", "other", "a \"quoted\" word", "2.0", "Bo"};
  const auto p2 = protocol::problem_report::read(json::parse(p.body()));
  ASSERT_TRUE(p2);
  EXPECT_EQ(std::tie(p2->language, p2->image, p2->reason, p2->text, p2->version, p2->user),
            std::tie(p.language, p.image, p.reason, p.text, p.version, p.user));
}

}  // namespace
