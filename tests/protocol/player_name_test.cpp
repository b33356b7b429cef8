#include "protocol/player_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The registration form tells the player which rule a name breaks (each its own words), so the
// kind of problem matters as much as the refusal. The server's clean_name tests cover which
// names pass.
TEST(player_name_test, each_broken_rule_is_named) {
  using rule = protocol::player_name;
  const struct {
    std::string name;
    rule::problem expected;
  } cases[] = {
      {"Matilda| 123", rule::problem::none},
      {"  \u3000 ", rule::problem::empty},
      {std::string(64, 'x'), rule::problem::none},
      {std::string(65, 'x'), rule::problem::too_long},
      {"Ada\xff", rule::problem::not_utf8},
      {"Ada\u202e", rule::problem::invisible},
      {std::string("Ada\0b", 5), rule::problem::invisible},
      {"p\u0430ypal", rule::problem::mixed_scripts},
      {"\u0645\u06cc\u200c\u062e\u0648\u0627\u0647| 42", rule::problem::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rule::check(c.name), c.expected) << c.name;
    EXPECT_EQ(std::string(rule::reason(rule::check(c.name))).empty(),
              c.expected == rule::problem::none)
        << c.name;
  }
  EXPECT_EQ(rule::trimmed("\u00a0 Ada Lima \t"), "Ada Lima");
}

}  // namespace
