#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/game_install.h"
#include "tests/engine/test_app.h"

namespace {

// Every scene of the game builds with every control bound to a handler its class registers: a
// typo in a handler's name fails here, not in a player's hands.
TEST(install, every_scene_builds_with_every_binding_resolved) {
  testing_support::test_app t;
  auto& a = t.app();
  install_game(a);
  EXPECT_TRUE(a.classes().problems().empty()) << a.classes().problems().front();
  const auto scenes = a.world().scene_names();
  ASSERT_GE(scenes.size(), 9u);  // the launch scene and the eight home and game variants
  for (const auto& name : scenes) {
    ASSERT_TRUE(a.world().load_scene(name));
    a.run_frame(1.0 / 60);
    for (auto* o : a.world().all_objects())
      for (auto* b : o->get_components<engine::button>()) {
        if (b->on_click.empty()) continue;
        EXPECT_TRUE(b->on_click.resolves())
            << name << ": " << o->name() << " calls " << b->on_click.handler();
      }
  }
  for (const auto& p : a.classes().problems()) ADD_FAILURE() << p;
}

}  // namespace
