#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/time_hold.h"
#include "tests/engine/test_app.h"

namespace {

// Records when its routines resume, by game time and order.
class clockwork : public engine::component {
 public:
  SC_COMPONENT(clockwork)
  std::vector<std::string> trace;
  int hello_calls = 0;

  engine::routine ticking(std::string name, double every, int times) {
    for (int i = 1; i <= times; ++i) {
      co_await engine::wait_seconds{every};
      trace.push_back(name + std::to_string(i));
    }
  }
  engine::routine frame_end(std::string name) {
    trace.push_back(name + " before");
    co_await engine::end_of_frame{};
    trace.push_back(name + " after");
  }
  engine::routine self_stopping() {
    co_await engine::wait_seconds{0.5};
    stop_all_routines();
    trace.push_back("still runs to its next wait");
    co_await engine::wait_seconds{0.5};
    trace.push_back("never");
  }
  void hello() { ++hello_calls; }
};

class routine_test : public ::testing::Test {
 protected:
  void SetUp() override {
    t.app().classes().add_component<clockwork>().method("hello", &clockwork::hello);
    t.app().world().register_scene(
        "S", [this](engine::scene& s) { c = &s.create_object("o").add_component<clockwork>(); });
    t.app().world().load_scene("S");
  }
  testing_support::test_app t;
  clockwork* c = nullptr;
};

TEST_F(routine_test, ticks_once_a_second_without_drift_and_in_start_order) {
  c->start_routine(c->ticking("a", 1, 3));
  c->start_routine(c->ticking("b", 1, 3));
  t.run(1.0 - 1.0 / 60);
  EXPECT_TRUE(c->trace.empty());
  t.run(1.0 / 60);
  EXPECT_EQ(c->trace, (std::vector<std::string>{"a1", "b1"}));
  t.run(2);  // 120 frames more: exactly two more ticks each, no frame lost to rounding
  EXPECT_EQ(c->trace, (std::vector<std::string>{"a1", "b1", "a2", "b2", "a3", "b3"}));
  EXPECT_EQ(t.app().routines().count(), 0u);
}

TEST_F(routine_test, game_time_stands_still_at_time_scale_zero) {
  c->start_routine(c->ticking("a", 1, 1));
  c->invoke("hello", 0.15);
  t.app().clock().set_time_scale(0);
  t.run(5);
  EXPECT_TRUE(c->trace.empty());
  EXPECT_EQ(c->hello_calls, 0);
  t.app().clock().set_time_scale(1);
  t.run(0.15);
  EXPECT_EQ(c->hello_calls, 1);
  t.run(0.85);
  EXPECT_EQ(c->trace, std::vector<std::string>{"a1"});
}

// Several things can cover a play at once (the hint panel's scale, a panel's hold, an ad that
// lasts while it shows): game time goes on only once the last is gone, whatever order they go in.
TEST_F(routine_test, holds_add_up_and_time_goes_on_once_the_last_is_gone) {
  auto& clock = t.app().clock();
  c->start_routine(c->ticking("a", 1, 1));
  engine::time_hold panel, other;
  bool ad_up = true;
  clock.set_time_scale(0);
  panel.hold(clock);
  const auto ad = clock.hold_while([&ad_up] { return ad_up; });
  panel.hold(clock);  // holding twice is holding once
  clock.set_time_scale(1);
  EXPECT_EQ(clock.time_scale(), 0);
  t.run(2);
  panel.release(clock);
  panel.release(clock);
  other.release(clock);  // a release without a hold gives nothing back
  t.run(2);
  EXPECT_EQ(clock.time_scale(), 0);
  ad_up = false;
  EXPECT_EQ(clock.time_scale(), 1);
  t.run(1.0 - 1.0 / 60);
  EXPECT_TRUE(c->trace.empty());
  ad_up = true;
  t.run(3);
  clock.end_hold(ad);
  t.run(1.0 / 60);
  EXPECT_EQ(c->trace, std::vector<std::string>{"a1"});
}

TEST_F(routine_test, end_of_frame_resumes_in_the_same_frame_even_with_time_stopped) {
  t.app().clock().set_time_scale(0);
  c->start_routine(c->frame_end("x"));
  EXPECT_EQ(c->trace, std::vector<std::string>{"x before"});
  t.app().run_frame(0);
  EXPECT_EQ(c->trace, (std::vector<std::string>{"x before", "x after"}));
}

TEST_F(routine_test, stop_all_stops_every_routine_including_the_caller_at_its_next_wait) {
  c->start_routine(c->ticking("a", 0.25, 100));
  c->start_routine(c->self_stopping());
  t.run(2);
  EXPECT_EQ(c->trace, (std::vector<std::string>{"a1", "a2", "still runs to its next wait"}));
  EXPECT_EQ(t.app().routines().count(), 0u);
}

TEST_F(routine_test, a_destroyed_component_never_resumes_nor_gets_its_scheduled_call) {
  c->start_routine(c->ticking("a", 1, 5));
  c->invoke("hello", 2);
  t.run(1);
  t.app().world().destroy(c->object());
  t.app().run_frame(1.0 / 60);
  EXPECT_EQ(t.app().routines().count(), 0u);
  EXPECT_EQ(t.app().world().pending_invokes(), 0u);
  t.run(3);  // nothing left to touch the freed component
}

TEST_F(routine_test, a_scheduled_call_by_name_runs_once_when_its_delay_is_over) {
  c->invoke("hello", 0.15);
  t.run(0.1);
  EXPECT_EQ(c->hello_calls, 0);
  t.run(0.05);
  EXPECT_EQ(c->hello_calls, 1);
  t.run(1);
  EXPECT_EQ(c->hello_calls, 1);
}

}  // namespace
