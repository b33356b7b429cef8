#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/ui_focus.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"
#include "game/game_install.h"
#include "game/home/home_script.h"
#include "game/online/question_report.h"
#include "game/quiz/game_controller.h"
#include "game/scenes/launch_scene.h"
#include "game/shell/pref_keys.h"
#include "game/shell/text_size.h"
#include "tests/engine/test_app.h"

namespace {

// WCAG's relative luminance of an opaque colour.
double luminance(const engine::color& c) {
  auto linear = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(const engine::color& a, const engine::color& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

engine::color over(const engine::color& top, const engine::color& below) {
  const float a = top.a;
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a),
          top.b * a + below.b * (1 - a), 1};
}

// A flat picture's colour as it is drawn: a button that cannot be pressed is drawn grey.
engine::color as_drawn(const engine::game_object& o, const engine::image& img) {
  if (auto* b = o.get_component<engine::button>(); b && !b->interactable)
    return {engine::button::disabled_color.r, engine::button::disabled_color.g,
            engine::button::disabled_color.b, img.color.a};
  return img.color;
}

// What lies behind a label as its scene stands built: the pictures and panels of its own object and
// of its ancestors, the nearest on top, over the window's dark clear colour.
engine::color behind(const engine::game_object& o) {
  std::vector<engine::color> layers;
  for (const auto* p = &o; p; p = p->parent())
    if (auto* img = p->get_component<engine::image>(); img && img->enabled() && !img->sprite) {
      layers.push_back(as_drawn(*p, *img));
      if (img->color.a >= 1) break;
    }
  engine::color c{20 / 255.0f, 28 / 255.0f, 48 / 255.0f, 1};
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) c = over(*it, c);
  return c;
}

bool inside(const engine::game_object& o, const engine::game_object& outer) {
  for (const auto* p = &o; p; p = p->parent())
    if (p == &outer) return true;
  return false;
}

std::string path_of(const engine::game_object& o) {
  std::string out = o.name();
  for (auto* p = o.parent(); p; p = p->parent()) out = p->name() + "/" + out;
  return out;
}

TEST(contrast, the_measure_is_wcags) {
  EXPECT_NEAR(contrast(engine::color::black(), engine::color::white()), 21.0, 1e-9);
  EXPECT_NEAR(contrast(engine::color::white(), engine::color::white()), 1.0, 1e-9);
  // #777 on white, the usual example just below 4.5:1.
  const float g = 0x77 / 255.0f;
  EXPECT_NEAR(contrast({g, g, g, 1}, engine::color::white()), 4.48, 0.01);
}

// The labels of the loaded scenes (all of them, or the shown ones) whose text does not stand out
// from what lies behind it by 4.5:1, each with its contrast. A shown label is also seen through the
// translucent pictures its own control draws over it (a locked level's veil).
std::vector<std::string> low_contrast(engine::world& w, bool shown_only = false) {
  std::vector<std::string> out;
  std::vector<engine::placed_object> drawn;
  if (shown_only) {
    const auto view = w.app().view_size();
    drawn = engine::ui_layout::draw_list(w, engine::ui_layout::root_size(w, view.x, view.y));
  }
  for (auto* o : w.all_objects()) {
    auto* l = o->get_component<engine::text_label>();
    if (!l || (shown_only && !o->active_in_hierarchy())) continue;
    const auto bg = behind(*o);
    auto text = over(l->color, bg), ground = bg;
    const engine::game_object* control = o;
    while (control && !control->get_component<engine::button>()) control = control->parent();
    const engine::ui_rect* mine = nullptr;
    for (auto& p : drawn) {
      if (p.object == o) {
        mine = &p.rect;
        continue;
      }
      const auto* img = p.object->get_component<engine::image>();
      if (!mine || !control || !inside(*p.object, *control) || !img || !img->enabled() ||
          img->sprite || img->color.a >= 1)
        continue;
      if (!p.rect.contains((mine->x0 + mine->x1) / 2, (mine->y0 + mine->y1) / 2)) continue;
      text = over(img->color, text);
      ground = over(img->color, ground);
    }
    const double k = contrast(text, ground);
    if (k < 4.5) out.push_back(path_of(*o) + " \"" + l->text + "\" at " + std::to_string(k) + ":1");
  }
  return out;
}

// Every label of every scene, shared panels included, stands out from what lies behind it by 4.5:1
// at least, as the scene is built.
TEST(contrast, every_text_of_every_scene_stands_out_from_its_background) {
  for (const char* scene :
       {launch_scene::name, "TAB_HOME", "IOS_HOME_IPAD", "ANDROID_HOME", "IOS_HOME_PHONE",
        "ANDROID_TABLET", "IOS_IPAD", "ANDROID_PHONE", "IOS_IPHONE"}) {
    testing_support::test_app t;
    install_game(t.app());
    t.app().world().load_scene(scene);
    t.app().run_frame(1.0 / 60);
    EXPECT_GT(t.app().world().find_components<engine::text_label>(true).size(), 10u) << scene;
    for (auto& fault : low_contrast(t.app().world())) ADD_FAILURE() << scene << ": " << fault;
  }
}

// The colours a play gives its texts keep them readable: the options marked right (green) and
// wrong (red), the pause button turned red, the clock turned red at the time-out.
TEST(contrast, the_texts_of_a_play_stay_readable_in_every_state) {
  testing_support::test_app t({}, {SC_BUILD_DIR "/assets", SC_SOURCE_DIR "/assets"});
  install_game(t.app());
  // The same draw every run.
  t.app().random().seed(3);
  engine::prefs().set_int(pref_keys::playing_level, 2);  // a level without the hint panel
  t.app().world().load_scene("IOS_IPAD");
  t.run(0.3);
  auto* gc = t.app().world().find_component<game_controller>();
  ASSERT_NE(gc, nullptr);
  ASSERT_EQ(gc->question_count_txt->text, "1/10");
  // Options picked one by one until the right one, from another first option at each question,
  // so that both marks show. Only the question with the first wrong pick costs lives, and eight
  // questions leave no real chance that every first pick is right, whatever the bank holds.
  int green = 0, red = 0;
  for (std::size_t first = 0; first < 8 && (green == 0 || red == 0); ++first) {
    for (std::size_t k = 0; k < 4; ++k) {
      auto* b = gc->opt_btn[(first + k) % 4];
      gc->select_event(b);
      const auto c = b->object().get_component<engine::image>()->color;
      const bool right = c.near(engine::color::green(), 0.0001f);
      green += right;
      red += c.near(engine::color::red(), 0.0001f);
      for (auto& fault : low_contrast(t.app().world(), true))
        ADD_FAILURE() << (right ? "right" : "wrong") << " option: " << fault;
      if (right) break;
    }
    t.run(2);  // the next question
  }
  EXPECT_GT(green, 0);
  EXPECT_GT(red, 0);

  auto* pause = t.app().world().find_by_name("PauseButton")->get_component<engine::button>();
  gc->pause_game(pause);
  ASSERT_TRUE(
      pause->object().get_component<engine::image>()->color.near(engine::color::red(), 0.0001f));
  for (auto& fault : low_contrast(t.app().world(), true)) ADD_FAILURE() << "paused: " << fault;
  gc->pause_game(pause);

  t.run(62);
  ASSERT_TRUE(gc->time_txt->color.near(engine::color::red(), 0.0001f));
  for (auto& fault : low_contrast(t.app().world(), true)) ADD_FAILURE() << "time out: " << fault;
}

// The states of the menus keep their texts readable too: the locked levels under their veil, the
// hint without the coins to pay for it, Send before a reason is chosen.
TEST(contrast, locked_levels_and_unpressable_buttons_stay_readable) {
  for (const char* home : {"ANDROID_HOME", "TAB_HOME"}) {
    testing_support::test_app t({}, {SC_BUILD_DIR "/assets", SC_SOURCE_DIR "/assets"});
    install_game(t.app());
    t.app().world().load_scene(home);
    t.run(0.1);
    auto* hs = t.app().world().find_component<home_script>();
    ASSERT_NE(hs, nullptr);
    hs->show_level_screen();
    int locked = 0;
    for (auto* b : hs->level_btn) locked += !b->interactable;
    EXPECT_EQ(locked, 11) << home;
    for (auto& fault : low_contrast(t.app().world(), true))
      ADD_FAILURE() << home << ", the level screen: " << fault;
  }
  testing_support::test_app t({}, {SC_BUILD_DIR "/assets", SC_SOURCE_DIR "/assets"});
  install_game(t.app());
  engine::prefs().set_int(pref_keys::coins, 0);
  engine::prefs().set_int(pref_keys::playing_level, 2);
  t.app().world().load_scene("IOS_IPHONE");
  t.run(0.3);
  for (auto& fault : low_contrast(t.app().world(), true)) ADD_FAILURE() << "no coins: " << fault;
  auto* gc = t.app().world().find_component<game_controller>();
  ASSERT_NE(gc, nullptr);
  gc->show_credits();
  auto* report = question_report::of_shell();
  ASSERT_NE(report, nullptr);
  report->show_report_panel();
  ASSERT_FALSE(report->send_btn->interactable);
  for (auto& fault : low_contrast(t.app().world(), true)) ADD_FAILURE() << "report: " << fault;
}

// The focus ring shows on whatever lies around every control that can take the focus: one of its
// two bands stands out from the backdrop there by 3:1 at least, on every screen and panel.
TEST(contrast, the_focus_ring_shows_round_every_control) {
  auto check = [](engine::world& w, const std::string& where) {
    auto reach = w.app().focus().in_reach();
    EXPECT_FALSE(reach.empty()) << where;
    for (auto& p : reach) {
      const auto* parent = p.object->parent();
      const auto ground =
          parent ? behind(*parent) : engine::color{20 / 255.0f, 28 / 255.0f, 48 / 255.0f, 1};
      const double best = std::max(contrast(engine::ui_focus::ring_inner, ground),
                                   contrast(engine::ui_focus::ring_outer, ground));
      EXPECT_GE(best, 3.0) << where << ": " << path_of(*p.object);
    }
  };
  for (const char* scene : {"ANDROID_HOME", "TAB_HOME", "ANDROID_PHONE", "IOS_IPAD"}) {
    testing_support::test_app t({}, {SC_BUILD_DIR "/assets", SC_SOURCE_DIR "/assets"});
    install_game(t.app());
    engine::prefs().set_int(pref_keys::playing_level, 2);
    t.app().world().load_scene(scene);
    t.run(0.3);
    check(t.app().world(), scene);
    if (auto* hs = t.app().world().find_component<home_script>()) {
      hs->show_level_screen();
      check(t.app().world(), std::string(scene) + ", the level screen");
    }
    if (auto* gc = t.app().world().find_component<game_controller>()) {
      gc->quit_level_event();
      check(t.app().world(), std::string(scene) + ", leaving the level");
    }
  }
}

// The choice is kept: a second start on the same device draws every text at the size chosen in
// the first, and its switch shows it.
TEST(text_size, the_choice_outlives_the_app_that_made_it) {
  const fixtures::scratch_dir scratch("sc-text-size");
  const std::filesystem::path& folder = scratch.path();
  {
    testing_support::test_app first(folder);
    install_game(first.app());
    first.app().world().load_scene("ANDROID_HOME");
    first.app().run_frame(1.0 / 60);
    auto* toggle = first.app().world().find_by_name("large_text_toggle");
    ASSERT_NE(toggle, nullptr);
    toggle->get_component<engine::toggle>()->set(true);
    EXPECT_FLOAT_EQ(first.app().world().text_scale(), text_size::large_step);
  }
  testing_support::test_app second(folder);
  install_game(second.app());
  EXPECT_FLOAT_EQ(second.app().world().text_scale(), 1.0f);
  second.app().world().load_scene("ANDROID_HOME");
  second.app().run_frame(1.0 / 60);
  EXPECT_FLOAT_EQ(second.app().world().text_scale(), text_size::large_step);
  EXPECT_TRUE(second.app()
                  .world()
                  .find_by_name("large_text_toggle")
                  ->get_component<engine::toggle>()
                  ->is_on);
}

}  // namespace
