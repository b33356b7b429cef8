// What the game says about a settings file it cannot fully use: one line for each problem, naming
// the file and the line, and a bad value falls back to the default its reader documents.
#include "engine/core/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/test_app.h"

namespace {

struct settings_case {
  const char* name;
  const char* content;  // nullptr: there is no file
  const char* said;     // what the one line says, besides the file's name
  std::function<void(engine::settings&)> check;
};

// Failures name the row.
void PrintTo(const settings_case& c, std::ostream* os) {
  *os << c.name;
}

class settings_test : public ::testing::TestWithParam<settings_case> {};

TEST_P(settings_test, each_problem_is_one_line_naming_the_file_and_a_bad_value_takes_its_default) {
  const auto& c = GetParam();
  auto dir = std::filesystem::temp_directory_path() /
             ("sc-settings-" + std::to_string(::getpid()) + "-" + c.name);
  std::filesystem::create_directories(dir);
  const auto file = dir / "settings.ini";
  if (c.content) std::ofstream(file, std::ios::binary) << c.content;
  {
    testing_support::test_app t({}, {}, engine::settings::load(file));
    c.check(t.app().settings());
    c.check(t.app().settings());  // asking again says nothing more
    int lines = 0, naming = 0;
    for (auto& l : t.app().log().lines()) {
      if (!l.error) continue;
      ++lines;
      naming += l.text.find(file.string()) != std::string::npos &&
                l.text.find(c.said) != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(naming, 1) << "no line names " << file << " with \"" << c.said << "\"";
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    problems, settings_test,
    ::testing::Values(
        settings_case{"missing", nullptr, "cannot be read",
                      [](engine::settings& s) { EXPECT_TRUE(s.all().empty()); }},
        settings_case{"garbage",
                      "\x7f\x45\x4c\x46\x02\x01\x01\n\x03\x01\x3e\x02\nwebsite_url = a\n", ":1: ",
                      [](engine::settings& s) {
                        EXPECT_EQ(s.get("website_url"), "a");
                        EXPECT_EQ(s.all().size(), 1u);
                      }},
        settings_case{"unterminated_quote",
                      "website_url = a\ngame_name = \"Southern Cross\nscoreboard_name = b\n",
                      ":2: ",
                      [](engine::settings& s) {
                        EXPECT_EQ(s.get("game_name", "the default"), "the default");
                        EXPECT_EQ(s.get("scoreboard_name"), "b");
                      }},
        settings_case{"neither_true_nor_false", "website_url = a\n\nads_is_test = maybe\n",
                      ":3: ads_is_test",
                      [](engine::settings& s) {
                        EXPECT_TRUE(s.get_bool("ads_is_test", true));
                        EXPECT_FALSE(s.get_bool("ads_is_test", false));
                      }}),
    [](const auto& row) { return std::string(row.param.name); });

// A player's own settings file goes over the packaged one: its values win, the others stay, a
// missing file says nothing, and a problem in it names the player's file.
TEST(settings_over_test, the_players_file_goes_over_the_packaged_one) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("sc-settings-over-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto packaged = dir / "packaged.ini", player = dir / "player.ini";
  std::ofstream(packaged) << "game_name = Southern Cross\nscoreboard_url = http://a\n"
                             "ads_is_test = true\n";
  std::ofstream(player) << "scoreboard_url = http://b\nads_is_test = maybe\nnot a setting\n";
  {
    auto s = engine::settings::load(packaged);
    std::vector<std::string> problems;
    s.load_over(dir / "none.ini", &problems);
    EXPECT_TRUE(problems.empty());
    s.load_over(player, &problems);
    EXPECT_EQ(s.get("game_name"), "Southern Cross");
    EXPECT_EQ(s.get("scoreboard_url"), "http://b");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(player.string() + ":3:"), std::string::npos) << problems[0];
    testing_support::test_app t({}, {}, std::move(s));
    EXPECT_TRUE(t.app().settings().get_bool("ads_is_test", true));
    bool named = false;
    for (auto& l : t.app().log().lines())
      named |= l.error && l.text.find(player.string() + ":2: ads_is_test") != std::string::npos;
    EXPECT_TRUE(named) << "the bad flag is not reported at the player's file";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
