// The music switch as the player hears it: the game on the desktop's SDL mixer, with SDL's disk
// driver writing everything played to a file. A new player's first press silences the track in
// the home menu and through a level; the next press brings it back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/core/logger.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/game_install.h"
#include "game/home/home_script.h"
#include "game/shell/device_class.h"
#include "game/shell/pref_keys.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

// What the mixer plays, 44.1 kHz, 16-bit stereo, as the disk driver writes it.
constexpr std::uintmax_t bytes_per_second = 44100 * 2 * 2;

class music_switch_test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* d = std::getenv("SDL_AUDIODRIVER")) driver_before = d;
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    boot.set_echo(false);
    auto platform = std::make_unique<engine::sdl_platform>(boot);
    if (!platform->has_audio()) GTEST_SKIP() << "no disk audio: " << boot.lines().back().text;
    engine::app_paths paths;
    paths.data_dir = dir / "data";
    paths.cache_dir = dir / "cache";
    paths.raw_assets_dir = dir / "raw";
    paths.asset_dirs = {SC_BUILD_DIR "/assets", SC_SOURCE_DIR "/assets"};
    std::filesystem::create_directories(paths.cache_dir);
    std::filesystem::create_directories(paths.raw_assets_dir);
    auto settings = engine::settings::load(SC_SOURCE_DIR "/assets/settings.ini");
    // Nothing goes to the network.
    for (auto& [key, value] : settings.all())
      if (key.ends_with("_url")) settings.set(key, "http://127.0.0.1:1");
    game = std::make_unique<engine::app>(paths, std::move(settings), std::move(platform));
    game->log().set_echo(false);
    install_game(*game);
    auto& prefs = game->prefs();
    prefs.set_string(pref_keys::name, pref_keys::opted_out);
    prefs.set_string(pref_keys::email, pref_keys::opted_out);
    prefs.set_int(pref_keys::sound, 0);  // the taps would drown the silence
    game->world().load_scene(device_class::launch_scene_name);
  }
  void TearDown() override {
    game.reset();
    ::unsetenv("SDL_DISKAUDIOFILE");
    if (driver_before)
      ::setenv("SDL_AUDIODRIVER", driver_before->c_str(), 1);
    else
      ::unsetenv("SDL_AUDIODRIVER");
  }

  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) game->run_frame(1.0 / 60);
  }
  void press_music_switch() {
    auto* home = game->world().find_component<home_script>();
    ASSERT_NE(home, nullptr) << "not at home but in " << game->world().active_scene_name();
    home->music_btn_event();
  }

  // The loudest sample the mixer plays from now on, over `seconds` after the first `skip` (the
  // sound already on its way out when the switch was pressed). The mixer plays on its own thread;
  // this waits until the driver has written that much.
  int loudest_next(double skip, double seconds) {
    auto size = [this] {
      std::error_code ec;
      const auto n = std::filesystem::file_size(played, ec);
      return ec ? std::uintmax_t{0} : n;
    };
    const auto from = (size() + static_cast<std::uintmax_t>(skip * bytes_per_second)) / 4 * 4;
    const auto to = from + static_cast<std::uintmax_t>(seconds * bytes_per_second) / 4 * 4;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (size() < to && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(played, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<std::int16_t> samples((to - from) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(to - from));
    EXPECT_EQ(static_cast<std::uintmax_t>(in.gcount()), to - from) << "the driver wrote too little";
    int loudest = 0;
    for (auto s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
  }

  fixtures::scratch_dir dir{"sc-music"};
  std::filesystem::path played = dir / "played.raw";
  engine::logger boot;
  std::unique_ptr<engine::app> game;
  std::optional<std::string> driver_before;
};

TEST_F(music_switch_test, one_press_silences_the_music_and_the_next_brings_it_back) {
  run(2);  // the launch fades into the home menu
  ASSERT_EQ(game->world().active_scene_name(), device_class::home_scene());
  EXPECT_GT(loudest_next(0, 0.5), 1000) << "the music should play for a new player";

  press_music_switch();
  EXPECT_EQ(game->prefs().get_int(pref_keys::music, 1), 0);
  EXPECT_EQ(loudest_next(0.25, 0.5), 0) << "the music plays on after the switch says off";
  // A level and the way back home: each scene's own copy of the shell stays silent.
  game->world().load_scene(device_class::game_scene());
  run(1);
  EXPECT_EQ(loudest_next(0.25, 0.5), 0) << "the music came back in a level";
  game->world().load_scene(device_class::home_scene());
  run(1);

  press_music_switch();
  EXPECT_GT(loudest_next(0.25, 0.5), 1000) << "the music should play again";
}

}  // namespace
