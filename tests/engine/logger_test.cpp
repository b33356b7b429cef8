#include "engine/core/logger.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(logger, keeps_the_newest_lines_within_its_bound_and_says_so_once) {
  engine::logger log;
  log.set_echo(false);
  constexpr int written = 100000;
  for (int i = 0; i < written; ++i) log.info("line " + std::to_string(i));
  EXPECT_LT(log.lines().size(), static_cast<std::size_t>(written));
  EXPECT_EQ(log.lines().back().text, "line " + std::to_string(written - 1));
  int notices = 0;
  for (auto& l : log.lines())
    notices += l.text.find("older lines are dropped") != std::string::npos;
  EXPECT_EQ(notices, 1);
  EXPECT_NE(log.lines().front().text.find("older lines are dropped"), std::string::npos);
}

}  // namespace
