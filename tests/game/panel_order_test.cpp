#include <gtest/gtest.h>

#include <algorithm>

#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_layout.h"
#include "game/game_install.h"
#include "game/online/leaderboard_class.h"
#include "game/shell/notice_toast.h"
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

// A notice tells without hiding what a player looks at: on every home and game variant, at its
// device's size, it stays clear of the game's name and of the bar and the lives of a play, and a
// tap on a control beneath it still reaches the control.
TEST(panel_order, a_notice_covers_neither_the_title_nor_the_lives_and_lets_taps_through) {
  const struct {
    const char* scene;
    float w, h;
    bool play;
  } variants[] = {
      {"ANDROID_HOME", 1080, 1920, false},   {"TAB_HOME", 800, 1280, false},
      {"IOS_HOME_PHONE", 1170, 2532, false}, {"IOS_HOME_IPAD", 1640, 2360, false},
      {"ANDROID_PHONE", 1080, 1920, true},   {"ANDROID_TABLET", 800, 1280, true},
      {"IOS_IPHONE", 1170, 2532, true},      {"IOS_IPAD", 1640, 2360, true},
  };
  int beneath = 0;
  for (const auto& v : variants) {
    SCOPED_TRACE(v.scene);
    testing_support::test_app t({}, {SC_BUILD_DIR "/assets", SC_SOURCE_DIR "/assets"});
    auto& a = t.app();
    install_game(a);
    a.prefs().set_int("NP_unlock_level", 2);  // no level notice over the question
    a.world().load_scene(v.scene);
    a.run_frame(1.0 / 60);
    // Level 1 opens with how to play, over the question.
    if (v.play) sound_manager::Instance->hide_hint();
    t.run(0.3);
    notice_toast::show_in(a.world(), "Finish level 1 first");
    const auto list =
        engine::ui_layout::draw_list(a.world(), engine::ui_layout::root_size(a.world(), v.w, v.h));
    auto rect_of = [&](const char* name) -> const engine::ui_rect* {
      for (auto& p : list)
        if (p.object->name() == name) return &p.rect;
      return nullptr;
    };
    const auto* notice = rect_of("NoticeToast");
    ASSERT_NE(notice, nullptr);
    auto apart = [&](const char* name) {
      const auto* r = rect_of(name);
      if (!r) return ::testing::AssertionFailure() << name << " is not shown";
      if (notice->y1 <= r->y0 || notice->y0 >= r->y1 || notice->x1 <= r->x0 || notice->x0 >= r->x1)
        return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "the notice lies over " << name;
    };
    if (v.play) {
      EXPECT_TRUE(apart("TopBar"));
      EXPECT_TRUE(apart("LivesPanel"));
    } else {
      EXPECT_TRUE(apart("Header"));
    }
    // Each button the notice lies over takes a tap in the middle of what the notice covers of it.
    for (auto& p : list) {
      if (!p.object->get_component<engine::button>()) continue;
      const float x0 = std::max(p.rect.x0, notice->x0), x1 = std::min(p.rect.x1, notice->x1);
      const float y0 = std::max(p.rect.y0, notice->y0), y1 = std::min(p.rect.y1, notice->y1);
      if (x0 >= x1 || y0 >= y1 || p.object->name().rfind("Notice", 0) == 0) continue;
      if (engine::ui_layout::control_at(list, p.rect.x0 + 1, p.rect.y0 + 1) != p.object &&
          engine::ui_layout::control_at(list, p.rect.x1 - 1, p.rect.y1 - 1) != p.object)
        continue;  // under something else besides the notice (a panel)
      ++beneath;
      EXPECT_EQ(engine::ui_layout::control_at(list, (x0 + x1) / 2, (y0 + y1) / 2), p.object)
          << p.object->name();
    }
  }
  EXPECT_GT(beneath, 0);  // the notice does lie over controls somewhere
}

}  // namespace
