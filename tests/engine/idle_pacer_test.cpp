#include "engine/app/idle_pacer.h"

#include <gtest/gtest.h>

namespace {

// The loop rests only after two seconds of frames that changed nothing while nothing waited, and
// anything that moves, waits or wakes it brings it back to every frame.
TEST(idle_pacer_test, rests_after_two_still_seconds_and_wakes_at_once) {
  engine::idle_pacer p;
  for (int i = 1; i < engine::idle_pacer::still_frames_to_rest; ++i)
    EXPECT_FALSE(p.frame_done(false, false)) << i;
  EXPECT_TRUE(p.frame_done(false, false));
  EXPECT_TRUE(p.resting());
  EXPECT_GT(p.max_step_s(), engine::idle_pacer::rest_interval_s);
  EXPECT_FALSE(p.frame_done(true, false)) << "a frame that drew";
  EXPECT_DOUBLE_EQ(p.max_step_s(), 0.1);
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(p.frame_done(false, true)) << "a reply awaited";
  for (int i = 0; i < engine::idle_pacer::still_frames_to_rest; ++i) p.frame_done(false, false);
  ASSERT_TRUE(p.resting());
  p.wake();
  EXPECT_FALSE(p.resting());
  // Woken, it counts its two seconds afresh.
  EXPECT_FALSE(p.frame_done(false, false));
}

}  // namespace
