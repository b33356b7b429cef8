// Where the desktop game looks for its files: beside its own binary, wherever that was installed
// or unpacked, and under the player's XDG folders.
#include "app/game/install_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using paths = std::vector<std::filesystem::path>;

install_layout::environment env_of(const std::map<std::string, std::string>& vars) {
  return [vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(install_layout_test, the_packaged_files_are_beside_the_binary_and_the_players_in_xdg) {
  const auto l =
      install_layout::find("/tmp/root/usr/bin/southern-cross", env_of({{"HOME", "/home/ann"}}));
  EXPECT_EQ(l.asset_dirs, paths{"/tmp/root/usr/share/southern-cross"});
  EXPECT_EQ(l.packaged_settings, "/tmp/root/usr/share/southern-cross/settings.ini");
  EXPECT_EQ(l.player_settings, "/home/ann/.config/southern-cross/settings.ini");
  EXPECT_EQ(l.data_dir, "/home/ann/.local/share/southern-cross");
  EXPECT_EQ(l.cache_dir, "/home/ann/.cache/southern-cross");
}

TEST(install_layout_test, the_environment_moves_each_folder) {
  const auto l = install_layout::find("/usr/bin/southern-cross",
                                      env_of({{"HOME", "/home/ann"},
                                              {"XDG_CONFIG_HOME", "/cfg"},
                                              {"XDG_DATA_HOME", "/data"},
                                              {"XDG_CACHE_HOME", ""},  // empty counts as unset
                                              {"SOUTHERN_CROSS_BUILD_ASSETS", "/drawn"},
                                              {"SOUTHERN_CROSS_SETTINGS", "/other.ini"}}));
  EXPECT_EQ(l.asset_dirs, (paths{"/drawn", "/usr/share/southern-cross"}));
  EXPECT_EQ(l.packaged_settings, "/other.ini");
  EXPECT_EQ(l.player_settings, "/cfg/southern-cross/settings.ini");
  EXPECT_EQ(l.data_dir, "/data/southern-cross");
  EXPECT_EQ(l.cache_dir, "/home/ann/.cache/southern-cross");
}

// A data folder given on the command line takes the cache in too: the share picture of a run
// with its own folder lands there, not in the player's cache.
TEST(install_layout_test, a_data_folder_of_ones_own_holds_the_cache_too) {
  auto l = install_layout::find("/usr/bin/southern-cross", env_of({{"HOME", "/home/ann"}}));
  l.use_data_dir("/tmp/run");
  EXPECT_EQ(l.data_dir, "/tmp/run");
  EXPECT_EQ(l.cache_dir, "/tmp/run/cache");
  EXPECT_EQ(l.player_settings, "/home/ann/.config/southern-cross/settings.ini");
}

// The build folder is laid out as an installed game, so the built binary finds its files there.
TEST(install_layout_test, the_build_folder_holds_what_the_game_reads) {
  const auto l =
      install_layout::find(std::filesystem::path(SC_BUILD_DIR) / "bin" / "southern-cross",
                           env_of({{"HOME", "/home/ann"}}));
  ASSERT_EQ(l.asset_dirs.size(), 1u);
  for (const char* file : {"settings.ini", "questions/en.json", "img/1.png", "sfx/tap.wav",
                           "music/southern_breeze.wav", "fonts/DejaVuSans.ttf",
                           "fonts/DejaVuSans-Bold.ttf", "fonts/DejaVuSansMono.ttf"})
    EXPECT_TRUE(std::filesystem::exists(l.asset_dirs[0] / file)) << file;
}

}  // namespace
