// The game's executable as a player starts it from a terminal: without a display, with --help, with
// a bad option, without a sound device and beside another copy on its data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game/data_folder_lock.h"

namespace {

struct program_run {
  int status = -1;
  std::string out, err;
};

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int line_count(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class southern_cross_cli_test : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("sc-cli-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the game with no display in reach; `env` adds variables, `args` follow the program. A
  // game that does not stop by itself is ended after a while and reported as status 124.
  program_run run(const std::string& env, const std::string& args) {
    const auto out = dir / "out.txt", err = dir / "err.txt";
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CACHE_HOME='" + (dir / "cache").string() + "' " +
        env + " timeout 30 '" SC_BUILD_DIR "/bin/southern-cross' --data-dir '" +
        (dir / "data").string() + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    program_run r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_all(out);
    r.err = read_all(err);
    return r;
  }

  std::filesystem::path dir;
};

TEST_F(southern_cross_cli_test, without_a_display_says_so_in_one_line_and_exits_2) {
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    auto r = run(std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=") + driver, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(line_count(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.err;
  }
}

TEST_F(southern_cross_cli_test, help_goes_to_standard_output_and_exits_0) {
  auto r = run("", "--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  for (const char* word : {"--device", "android-tablet", "--window", "--screenshot", "--after",
                           "--data-dir", "--set", "--help"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST_F(southern_cross_cli_test, a_bad_option_is_refused_with_its_reason_and_exit_2) {
  auto r = run("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy", "--after 3");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--after"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.err;
}

// A second copy on the same data folder says so on standard error, in one line, and exits 2
// before it opens the store; once the first is gone the folder is free again.
TEST_F(southern_cross_cli_test, a_second_copy_on_one_data_folder_says_it_is_already_running) {
  const std::string shot = "--screenshot '" + (dir / "shot.png").string() + "' --after 0";
  {
    data_folder_lock first(dir / "data");
    ASSERT_TRUE(first.held());
    auto r = run("SDL_AUDIODRIVER=dummy", shot);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(line_count(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("already running on the data folder " + (dir / "data").string()),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("process " + std::to_string(::getpid())), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "prefs.db"));
  }
  auto r = run("SDL_AUDIODRIVER=dummy", shot);
  EXPECT_EQ(r.status, 0) << r.err;
}

// On a machine without a sound card ALSA explains itself at length while SDL probes it; the game
// says in one log line that it plays silently, and nothing more.
TEST_F(southern_cross_cli_test, the_sound_probe_stays_quiet_when_the_game_plays_silently) {
  auto r = run("SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=/dev/null",
               "--screenshot '" + (dir / "shot.png").string() + "' --after 0");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
}

// What the desktop platform logs while the game runs (a sound it cannot load, a share) reaches the
// game's log, and with it the terminal.
TEST_F(southern_cross_cli_test, the_platforms_lines_after_start_up_reach_the_log) {
  std::filesystem::create_directories(dir / "assets" / "music");
  // Longer than a sound file's header: SDL_mixer leaks what it read of a shorter one.
  std::ofstream(dir / "assets" / "music" / "southern_breeze.wav") << "this file is not a sound";
  auto r =
      run("SDL_AUDIODRIVER=dummy SOUTHERN_CROSS_BUILD_ASSETS='" + (dir / "assets").string() + "'",
          "--screenshot '" + (dir / "shot.png").string() + "' --after 0.5");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("southern_breeze.wav"), std::string::npos) << r.err;
}

// From a terminal the game says what went wrong, not every step it takes; --verbose says it all.
TEST_F(southern_cross_cli_test, the_terminal_hears_only_errors_unless_asked_for_more) {
  std::filesystem::create_directories(dir / "assets" / "music");
  std::ofstream(dir / "assets" / "music" / "southern_breeze.wav") << "this file is not a sound";
  const std::string env =
      "SDL_AUDIODRIVER=dummy SOUTHERN_CROSS_BUILD_ASSETS='" + (dir / "assets").string() + "'";
  const std::string shot = "--screenshot '" + (dir / "shot.png").string() + "' --after 0.5";
  auto quiet = run(env, shot);
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_NE(quiet.err.find("error: "), std::string::npos) << quiet.err;  // the sound's fault
  std::istringstream lines(quiet.err);
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.rfind("error: ", 0), 0u) << line;
  auto verbose = run(env, shot + " --verbose");
  EXPECT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("\nInit\n"), std::string::npos) << verbose.err;
  EXPECT_NE(verbose.err.find("error: "), std::string::npos) << verbose.err;
}

}  // namespace
