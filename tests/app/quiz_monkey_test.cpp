#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "app/quiz-monkey/monkey_invariants.h"
#include "app/quiz-monkey/monkey_session.h"
#include "app/quiz-scenario/quiz_hooks.h"
#include "app/scenario/scenario_context.h"
#include "app/scenario/step_kit.h"
#include "app/scenario/step_runner.h"
#include "engine/app/app.h"
#include "engine/core/check.h"
#include "engine/core/game_clock.h"
#include "game/shell/sound_manager.h"
#include "services/ads/sim_ads_service.h"

namespace {

// A play of level 2 on the phone, after the launch and its interstitial, with the monkey's checks
// watching it.
struct watched_play {
  explicit watched_play(int coins = 10) {
    step("pref set coins " + std::to_string(coins));
    for (const char* line :
         {"pref set-text name \"5891\"", "pref set-text email \"5891\"", "launch", "wait 1",
          "pref set playing_level 2", "load ANDROID_PHONE", "ads close", "wait 0.5"})
      step(line);
    checks.launched();
  }
  void step(const std::string& line) {
    std::string error;
    auto words = scenario::split_words(line, &error);
    ASSERT_TRUE(words) << error;
    auto r = steps.run(*words);
    ASSERT_TRUE(r.ok) << line << ": " << r.reason;
  }
  std::optional<std::string> after_a_frame() {
    ctx.frame(scenario::step_kit::frame_length);
    return checks.check();
  }
  quiz_hooks hooks;
  scenario::scenario_context ctx{hooks, std::filesystem::temp_directory_path()};
  scenario::step_runner steps{ctx};
  monkey_invariants checks{ctx.app()};
};

TEST(monkey_invariants, each_broken_invariant_is_named_with_the_value_found) {
  struct cse {
    const char* name;
    std::function<void(watched_play&)> breaks;
    const char* said;
  } cases[] = {
      {"too many lives", [](auto& p) { p.step("set game_controller.lives 8"); }, "8 lives"},
      {"lives below zero", [](auto& p) { p.step("set game_controller.lives -1"); }, "-1 lives"},
      {"counter past the play", [](auto& p) { p.step("set game_controller.question_count 11"); },
       "question counter is 11 in a play of 10"},
      {"a half time scale", [](auto& p) { p.ctx.app().clock().set_time_scale(0.5f); },
       "time scale is 0.5"},
      {"coins below zero", [](auto& p) { p.step("pref set coins -10"); }, "coins from 10 to -10"},
      {"a second banner",
       [](auto&) {
         auto& ads = services::sim_ads_service::get();
         const int b =
             ads.create_banner("sim-test-banner", services::sim_ads_service::banner_size::smart,
                               services::sim_ads_service::banner_position::bottom);
         ads.load_banner(b, {});
       },
       "2 banners are live"},
      {"a caught mistake", [](auto&) { SC_CHECK(false, "bind the button"); },
       "a check caught a mistake: "},
      {"no shell object",
       [](auto& p) { p.ctx.app().world().destroy(sound_manager::Instance->object()); },
       "shell object"},
      {"a panel opened with no tap", [](auto& p) { p.step("call game_controller.show_credits"); },
       "sound_manager.creditPanel opened with no tap on what opens it (the taps before: none)"},
      {"a time-out without the revive offer",
       [](auto& p) {
         p.step("set game_controller.seconds 0");
         p.step("call game_controller.late_event");
       },
       "the time ran out on question 1 with 7 lives left, and the result came without the revive "
       "offer"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    watched_play play;
    ASSERT_EQ(play.after_a_frame(), std::nullopt);
    c.breaks(play);
    auto broken = play.after_a_frame();
    // A banner loads at the next frame.
    if (!broken) broken = play.after_a_frame();
    ASSERT_TRUE(broken);
    EXPECT_NE(broken->find(c.said), std::string::npos) << *broken;
  }
}

// The same panel after a tap on what opens it, and the result after the revive offer was
// declined, are how a play goes.
TEST(monkey_invariants, a_tapped_panel_and_a_declined_revive_are_no_fault) {
  watched_play play;
  ASSERT_EQ(play.after_a_frame(), std::nullopt);
  play.checks.tapped({"game_controller.show_credits"});
  play.step("call game_controller.show_credits");
  EXPECT_EQ(play.after_a_frame(), std::nullopt);
  play.step("call sound_manager.hide_credit_panel");
  EXPECT_EQ(play.after_a_frame(), std::nullopt);
  play.step("wait 62");  // the time runs out; the revive is offered
  EXPECT_EQ(play.after_a_frame(), std::nullopt);
  play.step("expect shown game_controller.revive_panel");
  play.step("call game_controller.late_event");
  EXPECT_EQ(play.after_a_frame(), std::nullopt);
  play.step("expect shown game_controller.game_over_panel");
}

TEST(monkey_invariants, a_store_that_comes_with_a_negative_balance_is_no_fault_of_play) {
  watched_play play(-5);
  EXPECT_EQ(play.after_a_frame(), std::nullopt);
  EXPECT_EQ(play.after_a_frame(), std::nullopt);
  // A reward lifts it; a balance that play then takes below zero again is a fault.
  play.step("pref set coins 15");
  EXPECT_EQ(play.after_a_frame(), std::nullopt);
  play.step("pref set coins -5");
  EXPECT_NE(play.after_a_frame(), std::nullopt);
}

TEST(monkey_session, a_seed_replays_its_session_move_for_move) {
  auto play = [](std::uint64_t seed) {
    std::ostringstream trace;
    monkey_session session(seed, &trace);
    const auto o = session.run();
    EXPECT_FALSE(o.broken) << *o.broken;
    return trace.str() + "frames " + std::to_string(o.frames);
  };
  const auto first = play(7);
  EXPECT_EQ(play(7), first);
  EXPECT_NE(play(8), first);
  EXPECT_NE(first.find("tap "), std::string::npos) << first;
}

}  // namespace
