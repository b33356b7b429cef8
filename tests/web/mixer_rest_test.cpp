#include "engine/backends/web/mixer_rest.h"

#include <gtest/gtest.h>

namespace {

constexpr double linger = engine::mixer_rest::linger_ms;

// The mixer runs from a sound's start to a moment after it ends, only for a shown page whose
// player has acted.
TEST(mixer_rest, runs_while_a_sound_plays_and_a_moment_after) {
  engine::mixer_rest rest;
  EXPECT_FALSE(rest.should_run(true, true, false, 1000)) << "nothing played yet";
  rest.sounded(1000);
  EXPECT_TRUE(rest.should_run(true, true, true, 1000));
  EXPECT_TRUE(rest.should_run(true, true, true, 3000)) << "a long sound keeps it running";
  EXPECT_TRUE(rest.should_run(true, true, false, 3000 + linger - 1)) << "its end on its way out";
  EXPECT_FALSE(rest.should_run(true, true, false, 3000 + linger));
  EXPECT_FALSE(rest.should_run(true, true, false, 60000));
}

TEST(mixer_rest, a_short_sound_between_two_looks_still_runs_it) {
  // A resting page looks every half second: an effect that started and ended in between still
  // had its start.
  engine::mixer_rest rest;
  rest.sounded(1000);
  EXPECT_TRUE(rest.should_run(true, true, false, 1000 + linger / 2));
  EXPECT_FALSE(rest.should_run(true, true, false, 1000 + linger));
}

TEST(mixer_rest, never_before_the_first_tap_nor_while_hidden) {
  struct row {
    bool awake, shown;
  };
  for (const row r : {row{false, true}, row{true, false}, row{false, false}}) {
    engine::mixer_rest rest;
    rest.sounded(1000);
    EXPECT_FALSE(rest.should_run(r.awake, r.shown, true, 1000))
        << "awake " << r.awake << ", shown " << r.shown;
  }
  // Shown again, a sound still playing runs it again.
  engine::mixer_rest rest;
  EXPECT_FALSE(rest.should_run(true, false, true, 1000));
  EXPECT_TRUE(rest.should_run(true, true, true, 1200));
}

}  // namespace
