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
  bool folder = false;  // a folder stands where the file should be
};

// A setting's value far past what any setting holds.
const char* long_value_file() {
  static const std::string text =
      "remote_config_url = http://b/c.json\ngame_name_0 = " + std::string(1u << 20, 'W') + "\n";
  return text.c_str();
}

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
  if (c.folder)
    std::filesystem::create_directories(file);
  else if (c.content)
    std::ofstream(file, std::ios::binary) << c.content;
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
                      "\x7f\x45\x4c\x46\x02\x01\x01\n\x03\x01\x3e\x02\nwebsite_url = http://a\n",
                      ":1: ",
                      [](engine::settings& s) {
                        EXPECT_EQ(s.get("website_url"), "http://a");
                        EXPECT_EQ(s.all().size(), 1u);
                      }},
        settings_case{"unterminated_quote",
                      "website_url = http://a\ngame_name = \"Southern Cross\nscoreboard_name = b\n",
                      ":2: ",
                      [](engine::settings& s) {
                        EXPECT_EQ(s.get("game_name", "the default"), "the default");
                        EXPECT_EQ(s.get("scoreboard_name"), "b");
                      }},
        settings_case{"neither_true_nor_false", "website_url = http://a\n\nads_is_test = maybe\n",
                      ":3: ads_is_test",
                      [](engine::settings& s) {
                        EXPECT_TRUE(s.get_bool("ads_is_test", true));
                        EXPECT_FALSE(s.get_bool("ads_is_test", false));
                      }},
        settings_case{"a_folder", nullptr, " is a folder, not a settings file",
                      [](engine::settings& s) { EXPECT_TRUE(s.all().empty()); }, true},
        settings_case{"a_long_value", long_value_file(),
                      ":2: the value of game_name_0 holds 1048576 bytes",
                      [](engine::settings& s) {
                        EXPECT_EQ(s.get("game_name_0", "the default"), "the default");
                        EXPECT_EQ(s.get("remote_config_url"), "http://b/c.json");
                      }},
        settings_case{
            "not_an_address", "remote_config_url = 127.0.0.1:8766/config.json\n",
            ":1: remote_config_url = 127.0.0.1:8766/config.json is not a web address",
            [](engine::settings& s) { EXPECT_EQ(s.get("remote_config_url", "unset"), "unset"); }}),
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

struct over_case {
  const char* name;
  const char* player;   // the player's file; nullptr: there is none
  const char* env;      // a value for SOUTHERN_CROSS_REMOTE_CONFIG_URL, or nullptr
  const char* said;     // what the one line says, after where it was found
  bool at_player_file;  // the line starts with the player's file
  std::function<void(engine::settings&)> check;
  bool folder = false;
};

void PrintTo(const over_case& c, std::ostream* os) {
  *os << c.name;
}

class settings_over_problems : public ::testing::TestWithParam<over_case> {};

// What is wrong with the player's own settings is one line naming where; the packaged value stays
// wherever the player's cannot be taken.
TEST_P(settings_over_problems, each_is_one_line_naming_where_and_the_packaged_value_stays) {
  const auto& c = GetParam();
  const auto dir = std::filesystem::temp_directory_path() /
                   ("sc-settings-over-" + std::to_string(::getpid()) + "-" + c.name);
  std::filesystem::create_directories(dir);
  const auto packaged = dir / "packaged.ini", player = dir / "player.ini";
  std::ofstream(packaged) << "game_name_0 = Southern Cross\nremote_config_url = http://a/c.json\n";
  if (c.folder)
    std::filesystem::create_directories(player);
  else if (c.player)
    std::ofstream(player, std::ios::binary) << c.player;
  {
    auto s = engine::settings::load(packaged);
    s.load_over(player);
    if (c.env) ::setenv("SOUTHERN_CROSS_REMOTE_CONFIG_URL", c.env, 1);
    s.apply_environment();
    ::unsetenv("SOUTHERN_CROSS_REMOTE_CONFIG_URL");
    testing_support::test_app t({}, {}, std::move(s));
    c.check(t.app().settings());
    const std::string start = c.at_player_file ? player.string() : std::string();
    int lines = 0, naming = 0;
    for (auto& l : t.app().log().lines()) {
      if (!l.error) continue;
      ++lines;
      naming += l.text.rfind(start, 0) == 0 && l.text.find(c.said) != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(naming, 1) << "no line starts with " << start << " and says \"" << c.said << "\"";
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    problems, settings_over_problems,
    ::testing::Values(
        over_case{
            "an_unknown_key", "remote_config_url = http://b/c.json\nscorebaord_url = http://c\n",
            nullptr, ":2: scorebaord_url is not among the game's settings", true,
            [](engine::settings& s) { EXPECT_EQ(s.get("remote_config_url"), "http://b/c.json"); }},
        over_case{
            "a_folder", nullptr, nullptr, " is a folder, not a settings file", true,
            [](engine::settings& s) { EXPECT_EQ(s.get("remote_config_url"), "http://a/c.json"); },
            true},
        over_case{"not_an_address", "game_name_0 = Cross\nremote_config_url = htp://b/c.json\n",
                  nullptr, ":2: remote_config_url = htp://b/c.json is not a web address", true,
                  [](engine::settings& s) {
                    EXPECT_EQ(s.get("remote_config_url"), "http://a/c.json");
                    EXPECT_EQ(s.get("game_name_0"), "Cross");
                  }},
        over_case{"a_long_value", long_value_file(), nullptr,
                  ":2: the value of game_name_0 holds 1048576 bytes", true,
                  [](engine::settings& s) {
                    EXPECT_EQ(s.get("game_name_0"), "Southern Cross");
                    EXPECT_EQ(s.get("remote_config_url"), "http://b/c.json");
                  }},
        over_case{
            "not_an_address_in_the_environment", nullptr, "scores.example.org",
            "the environment's SOUTHERN_CROSS_REMOTE_CONFIG_URL: remote_config_url = "
            "scores.example.org is not a web address",
            false,
            [](engine::settings& s) { EXPECT_EQ(s.get("remote_config_url"), "http://a/c.json"); }}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
