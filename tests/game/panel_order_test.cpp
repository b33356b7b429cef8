#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_layout.h"
#include "game/game_install.h"
#include "game/online/leaderboard_class.h"
#include "game/shell/sound_manager.h"
#include "tests/engine/test_app.h"

namespace {

// The control bound to class.handler, shown or not.
engine::game_object* bound(engine::app& a, const char* cls, const char* handler) {
  for (auto* o : a.world().all_objects())
    for (auto* b : o->get_components<engine::button>())
      if (b->on_click.names(cls, handler)) return o;
  return nullptr;
}

TEST(panel_order, a_message_opened_from_the_registration_panel_lies_on_top_and_takes_the_input) {
  testing_support::test_app t;
  auto& a = t.app();
  install_game(a);
  a.world().load_scene("ANDROID_HOME");
  a.run_frame(1.0 / 60);
  auto* lb = a.world().find_component<leaderboard_class>();
  ASSERT_NE(lb, nullptr);
  lb->agree_event();  // the registration card, made after the message panel
  ASSERT_TRUE(lb->input_panel->active_in_hierarchy());
  a.world().find_by_name("NameField")->get_component<engine::input_field>()->text = "Kim";
  lb->email_field->text = "not an address";
  auto* go = bound(a, "leaderboard_class", "go_event");
  ASSERT_NE(go, nullptr);
  go->get_component<engine::button>()->click();
  ASSERT_TRUE(sound_manager::Instance->warning_panel->active_in_hierarchy());
  const auto reach = [&](engine::game_object* o) {
    return engine::ui_layout::reachable(a.world(), *o, 1080, 1920);
  };
  EXPECT_TRUE(reach(bound(a, "sound_manager", "hide_warning")));
  EXPECT_FALSE(reach(go));
  bound(a, "sound_manager", "hide_warning")->get_component<engine::button>()->click();
  EXPECT_TRUE(reach(go));
}

}  // namespace
