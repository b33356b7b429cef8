#include "app/game/game_options.h"

#include <gtest/gtest.h>

#include "tests/fixtures/command_line.h"

namespace {

using fixtures::words;

TEST(game_options_test, good_lines_give_their_values) {
  auto o = game_options::parse(
      words("--device ipad --window 540x960 --data-dir /tmp/p --set a=1 --set b=x=y"));
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.device, "ipad");
  EXPECT_EQ(o.window_w, 540);
  EXPECT_EQ(o.window_h, 960);
  EXPECT_EQ(o.data_dir, "/tmp/p");
  using kv = std::pair<std::string, std::string>;
  EXPECT_EQ(o.overrides, (std::vector<kv>{{"a", "1"}, {"b", "x=y"}}));
  EXPECT_TRUE(o.screenshot.empty());
  EXPECT_FALSE(o.verbose);
  o = game_options::parse(words("--verbose --device ipad"));
  EXPECT_EQ(o.error, "");
  EXPECT_TRUE(o.verbose);
  EXPECT_EQ(o.device, "ipad");

  o = game_options::parse(words("--screenshot shot.png --after 0.5"));
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_DOUBLE_EQ(o.after, 0.5);
  EXPECT_DOUBLE_EQ(game_options::parse(words("--screenshot s.png")).after, 2);

  EXPECT_EQ(game_options::parse(words("--window 320x480")).error, "");
  EXPECT_TRUE(game_options::parse(words("--device nowhere --help")).help);
  EXPECT_TRUE(game_options::parse(words("-h")).help);
}

// Each refused line and a part of its reason, which names what would have been accepted.
TEST(game_options_test, bad_lines_are_refused_with_a_reason) {
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"--device nokia",
       "unknown device nokia; the profiles are android-phone, android-tablet, iphone, ipad and "
       "desktop"},
      {"--device", "--device needs a profile: the profiles are android-phone"},
      {"--window 540", "--window needs WxH, for example 540x960"},
      {"--window 540x960x2", "needs WxH"},
      {"--window 200x300", "--window 200x300 is too small: the layout needs at least 320x480"},
      {"--window 320x479", "too small"},
      {"--after 3", "--after only counts with --screenshot FILE"},
      {"--after 3 --device ipad", "--after only counts with --screenshot"},
      {"--screenshot", "--screenshot needs the FILE"},
      {"--screenshot --after 3", "--screenshot needs the FILE"},
      {"--screenshot s.png --after soon", "--after needs a number of seconds, for example 2.5"},
      {"--screenshot s.png --after -1", "--after needs a number of seconds"},
      {"--data-dir", "--data-dir needs a folder"},
      {"--set volume", "--set needs key=value"},
      {"--set =1", "--set needs key=value"},
      {"--fullscreen", "unknown option --fullscreen"},
      {"ipad", "unknown option ipad"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto o = game_options::parse(words(c.line));
    EXPECT_NE(o.error.find(c.reason), std::string::npos) << o.error;
    EXPECT_FALSE(o.help);
  }
}

TEST(game_options_test, help_lists_every_option_and_the_device_profiles) {
  const auto text = game_options::help_text("southern-cross", "/home/p/.local/share/sc");
  EXPECT_EQ(text.rfind("usage: southern-cross ", 0), 0u);
  for (const char* word :
       {"--device PROFILE",
        "android-phone, android-tablet, iphone, ipad or desktop (default desktop)", "--window WxH",
        "at least 320x480", "--screenshot FILE", "--after SECONDS", "(default 2)", "--data-dir DIR",
        "(default /home/p/.local/share/sc)", "--set key=value", "--verbose", "--help"})
    EXPECT_NE(text.find(word), std::string::npos) << word;
}

}  // namespace
