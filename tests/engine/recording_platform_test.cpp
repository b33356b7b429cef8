#include "engine/platform/recording_platform.h"

#include <gtest/gtest.h>

#include "engine/core/logger.h"
#include "engine/platform/sound_channels.h"

namespace {

// A back-end that only notes what reached it.
class noting_platform : public engine::recording_platform {
 public:
  using recording_platform::recording_platform;
  void audio_start(std::uint64_t, const engine::audio_clip&, bool, float) override {}
  void audio_stop(std::uint64_t) override {}
  void say(const std::string& text) { log().info(text); }

  std::vector<std::string> opened;
  int shared = 0;

 private:
  void open_web_address(const std::string& url) override { opened.push_back(url); }
  engine::share_outcome carry_out_share(const engine::share_request&) override {
    ++shared;
    return engine::share_outcome::clipboard;
  }
};

TEST(recording_platform, keeps_every_request_and_opens_only_web_addresses) {
  engine::logger log;
  log.set_echo(false);
  noting_platform p(log);
  for (const char* url : {"https://example.org/a", "file:///etc/passwd", "http://x", "javascript:1",
                          "HTTPS://upper.case"})
    p.open_url(url);
  EXPECT_EQ(p.opened_urls.size(), 5u);
  EXPECT_EQ(p.opened, (std::vector<std::string>{"https://example.org/a", "http://x"}));
  EXPECT_TRUE(log.lines().back().error);
  EXPECT_EQ(p.share({"/tmp/shot.png", "subject", "text"}), engine::share_outcome::clipboard);
  EXPECT_EQ(p.shares.size(), 1u);
  EXPECT_EQ(p.shared, 1);
}

// The app's log gets the boot log's lines, errors still errors, and every line after them.
TEST(recording_platform, hands_its_lines_on_to_the_app_log) {
  engine::logger boot, app_log;
  boot.set_echo(false);
  app_log.set_echo(false);
  noting_platform p(boot);
  p.say("no sound device");
  p.open_url("ftp://x");
  p.log_to(app_log);
  p.log_to(app_log);  // a second call copies nothing again
  p.say("later");
  ASSERT_EQ(app_log.lines().size(), 3u);
  EXPECT_FALSE(app_log.lines()[0].error);
  EXPECT_TRUE(app_log.lines()[1].error);
  EXPECT_EQ(app_log.lines()[2].text, "later");
  EXPECT_EQ(boot.lines().size(), 2u);
}

TEST(sound_channels, sources_take_the_channels_in_turn_then_share_them) {
  engine::sound_channels ch;
  for (std::uint64_t source = 1; source <= 10; ++source)
    EXPECT_EQ(ch.of(source), static_cast<int>(source - 1) % engine::sound_channels::count);
  EXPECT_EQ(ch.of(3), 2);  // asked again, the same channel
  EXPECT_EQ(ch.find(9), 0);
  EXPECT_EQ(ch.find(11), std::nullopt);
  EXPECT_EQ(ch.sources_on(1), (std::vector<std::uint64_t>{2, 10}));
  EXPECT_TRUE(ch.sources_on(7).size() == 1);
}

}  // namespace
