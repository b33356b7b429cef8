#include "server/app_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(app_keys_test, pairs_are_read_from_lines_or_a_list) {
  using kv = app_keys::pairs;
  std::string error;
  EXPECT_EQ(app_keys::parse("# the game\nk1:s1\n\nk2:s:2  # dev\n", "apps", &error),
            (kv{{"k1", "s1"}, {"k2", "s:2"}}));
  EXPECT_EQ(app_keys::parse("k1:s1,k2:s2", "SCOREBOARD_APPS", &error),
            (kv{{"k1", "s1"}, {"k2", "s2"}}));
  EXPECT_FALSE(app_keys::parse("k1:s1\nlonely\n", "apps", &error));
  EXPECT_EQ(error, "apps:2: expected KEY:SECRET, found \"lonely\"");
  EXPECT_FALSE(app_keys::parse(":secret", "apps", &error));
  // The secret itself is never repeated in the reason.
  EXPECT_EQ(error.find("secret"), std::string::npos);
}

TEST(app_keys_test, a_key_left_out_of_a_new_set_stops_working) {
  app_keys keys;
  keys.replace({{"a", "1"}, {"b", "2"}});
  keys.replace({{"a", "1"}});
  EXPECT_EQ(keys.secret_of("a").value_or(""), "1");
  EXPECT_FALSE(keys.secret_of("b"));
}

}  // namespace
