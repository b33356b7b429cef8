// The engine's small services: the log's secrets, settings and their overrides, the fade loader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/logger.h"
#include "engine/core/settings.h"
#include "engine/scene/fade_loader.h"
#include "tests/engine/test_app.h"

namespace {

TEST(logger, a_secret_is_never_written) {
  engine::logger log;
  log.set_echo(false);
  log.mark_secret("s3cr3t-key");
  log.info("key=s3cr3t-key, again s3cr3t-key");
  log.error("s3cr3t-key");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "key=***, again ***");
  EXPECT_EQ(log.lines()[1].text, "***");
  EXPECT_TRUE(log.lines()[1].error);
}

TEST(settings, file_then_environment_then_command_line) {
  auto file = std::filesystem::temp_directory_path() /
              ("sc-settings-" + std::to_string(::getpid()) + ".ini");
  std::ofstream(file) << "# comment\nwebsite_url = https://a.example\n  spaced = \"  kept  "
                         "\"\nline = \"one\\ntwo\"\n"
                         "not a setting\nflag = true\n";
  std::vector<std::string> problems;
  auto s = engine::settings::load(file, &problems);
  std::filesystem::remove(file);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(":5: expected key = value"), std::string::npos);
  EXPECT_EQ(s.get("spaced"), "  kept  ");
  EXPECT_EQ(s.get("line"), "one\ntwo");
  EXPECT_TRUE(s.get_bool("flag"));
  ::setenv("SOUTHERN_CROSS_WEBSITE_URL", "https://b.example", 1);
  s.apply_environment();
  ::unsetenv("SOUTHERN_CROSS_WEBSITE_URL");
  EXPECT_EQ(s.get("website_url"), "https://b.example");
  std::vector<std::string> args{"--device", "ipad", "--set", "website_url=https://c.example/?a=b"};
  ASSERT_TRUE(s.apply_command_line(args));
  EXPECT_EQ(s.get("website_url"), "https://c.example/?a=b");
  EXPECT_EQ(args, (std::vector<std::string>{"--device", "ipad"}));
  std::vector<std::string> bad{"--set", "novalue"};
  std::string error;
  EXPECT_FALSE(s.apply_command_line(bad, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(engine::settings::load("/nonexistent/settings.ini").all().size(), 0u);
}

TEST(fade_loader, runs_on_real_time_ignores_requests_while_running_and_loads_the_first) {
  testing_support::test_app t;
  auto& w = t.app().world();
  w.register_scene("A", [](engine::scene&) {});
  w.register_scene("B", [](engine::scene&) {});
  w.load_scene("A");
  t.run(1.0 / 60);                    // a frame with A on the screen
  t.app().clock().set_time_scale(0);  // a held game clock does not hold the fade
  auto& fader = t.app().fader();
  EXPECT_FALSE(fader.fade_to("NOPE", engine::color::white(), 3));
  EXPECT_TRUE(fader.fade_to("B", engine::color::white(), 3));
  EXPECT_FALSE(fader.fade_to("A", engine::color::black(), 1));
  t.run(0.2);
  EXPECT_GT(fader.cover_alpha(), 0.5f);
  EXPECT_EQ(w.active_scene_name(), "A");
  t.run(0.2);
  EXPECT_EQ(w.active_scene_name(), "B");
  t.run(0.4);
  EXPECT_FALSE(fader.running());
  EXPECT_EQ(fader.cover_alpha(), 0.0f);
  EXPECT_EQ(fader.last_accepted()->scene, "B");
}

// Before the first frame there is nothing on the screen to cover: the scene loads in that frame
// and shows as the cover lifts, in the usual time.
TEST(fade_loader, a_fade_asked_before_the_first_frame_starts_covered) {
  testing_support::test_app t;
  auto& w = t.app().world();
  w.register_scene("Launch", [](engine::scene&) {});
  w.register_scene("Home", [](engine::scene&) {});
  w.load_scene("Launch");
  auto& fader = t.app().fader();
  ASSERT_TRUE(fader.fade_to("Home", engine::color::white(), 3));
  EXPECT_EQ(fader.cover_alpha(), 1.0f);
  t.run(1.0 / 60);
  EXPECT_EQ(w.active_scene_name(), "Home");
  EXPECT_GT(fader.cover_alpha(), 0.9f);
  t.run(0.4);
  EXPECT_FALSE(fader.running());
}

}  // namespace
