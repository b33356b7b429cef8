#include "engine/core/logger.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

// A game started from a terminal says only what went wrong; memory keeps every line whatever is
// echoed, and a sink (the browser's console) hears each echoed line with its kind, masked.
TEST(logger, echoes_the_lines_its_level_lets_through_and_keeps_them_all) {
  struct cse {
    engine::logger::echo_level level;
    std::vector<std::pair<bool, std::string>> heard;
  } cases[] = {
      {engine::logger::echo_level::all, {{false, "plain ***"}, {true, "broken ***"}}},
      {engine::logger::echo_level::errors, {{true, "broken ***"}}},
      {engine::logger::echo_level::none, {}},
  };
  for (const auto& c : cases) {
    engine::logger log;
    std::vector<std::pair<bool, std::string>> heard;
    log.set_echo_sink(
        [&](bool error, const std::string& text) { heard.emplace_back(error, text); });
    log.set_echo(c.level);
    log.mark_secret("hush");
    log.info("plain hush");
    log.error("broken hush");
    EXPECT_EQ(heard, c.heard) << static_cast<int>(c.level);
    EXPECT_EQ(log.lines().size(), 2u);
  }
}

}  // namespace
