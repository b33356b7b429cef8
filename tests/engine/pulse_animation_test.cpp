#include "engine/ui/pulse_animation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "tests/engine/test_app.h"

namespace {

// A control that breathes while its animation is on, with its ring behind it.
class pulse_animation_test : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& a = t.app();
    a.world().register_scene("S", [this](engine::scene& s) {
      s.set_reference_resolution({100, 200});
      engine::ui_builder ui(s);
      glow = &ui.panel("Glow", nullptr, engine::layout_rect::centered(0, 0, 40, 40),
                       engine::color::red());
      glow->set_active(false);
      control = &ui.panel("Control", nullptr, engine::layout_rect::centered(0, 0, 40, 40),
                          engine::color::white());
      pulse = &control->add_component<engine::pulse_animation>();
      pulse->glow = glow;
      pulse->set_enabled(false);
    });
    a.world().load_scene("S");
  }
  testing_support::test_app t;
  engine::game_object *glow = nullptr, *control = nullptr;
  engine::pulse_animation* pulse = nullptr;
};

TEST_F(pulse_animation_test, a_running_pulse_is_plain_to_see_and_ends_at_the_controls_own_size) {
  t.run(0.5);
  EXPECT_FLOAT_EQ(control->scale().x, 1);  // off: nothing moves
  EXPECT_FALSE(glow->active_self());

  pulse->set_enabled(true);
  EXPECT_TRUE(glow->active_self());
  float smallest = 10, largest = 0, ring_smallest = 10, ring_largest = 0;
  float ring_faintest = 1, ring_strongest = 0;
  for (int frame = 0; frame < 120; ++frame) {  // two seconds, more than two breaths
    t.run(1.0 / 60);
    smallest = std::min(smallest, control->scale().x);
    largest = std::max(largest, control->scale().x);
    ring_smallest = std::min(ring_smallest, glow->scale().x);
    ring_largest = std::max(ring_largest, glow->scale().x);
    const float a = glow->get_component<engine::image>()->color.a;
    ring_faintest = std::min(ring_faintest, a);
    ring_strongest = std::max(ring_strongest, a);
    EXPECT_TRUE(glow->active_self());
  }
  // A pulse of a tenth of its size or more either way, and a ring that leaves the control strong
  // and grows out past it as it fades.
  EXPECT_GE(largest, 1.12f);
  EXPECT_LE(smallest, 0.88f);
  EXPECT_LE(ring_smallest, 1.05f);
  EXPECT_GE(ring_largest, 1.3f);
  EXPECT_GE(ring_strongest, 0.6f);
  EXPECT_LE(ring_faintest, 0.1f);

  pulse->set_enabled(false);
  EXPECT_FLOAT_EQ(control->scale().x, 1);
  EXPECT_FLOAT_EQ(control->scale().y, 1);
  EXPECT_FALSE(glow->active_self());
  t.run(0.5);
  EXPECT_FLOAT_EQ(control->scale().x, 1);
}

}  // namespace
