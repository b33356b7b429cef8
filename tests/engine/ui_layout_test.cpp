#include "engine/ui/ui_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/ui_builder.h"
#include "tests/engine/test_app.h"

namespace {

class noop : public engine::component {
 public:
  SC_COMPONENT(noop)
  void hit() {}
};

// A game button at the top, two panels made in one order, a button made after them, and an ads
// view on the system layer; everything raised starts hidden.
class ui_layout_test : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& a = t.app();
    a.classes().add_component<noop>().method("hit", &noop::hit);
    a.world().register_scene("S", [this](engine::scene& s) {
      s.set_reference_resolution({100, 200});
      engine::ui_builder ui(s);
      auto& root = ui.object("Root", nullptr, engine::layout_rect::fill());
      auto& n = root.add_component<noop>();
      auto button = [&](const char* name, engine::game_object* parent, engine::layout_rect r) {
        return &ui.text_button(name, parent, r, engine::color::red(), "", 0,
                               engine::binding(n, "hit"))
                    .object();
      };
      game = button("Game", &root, engine::layout_rect::centered(0, 50, 40, 40));
      for (const char* name : {"First", "Second"}) {
        auto& p = ui.overlay(name, &root, {0, 0, 0, 0.5f});
        panels.push_back(&p);
        inside.push_back(button((std::string(name) + "Ok").c_str(), &p,
                                engine::layout_rect::centered(0, -50, 40, 40)));
        p.set_active(false);
      }
      late = button("Late", &root, engine::layout_rect::centered(0, -50, 40, 40));
      ads = &ui.object("Ads", nullptr, engine::layout_rect::fill());
      ads->set_layer(engine::game_object::stacking::system);
      ad_close = button("AdClose", ads, engine::layout_rect::centered(0, -50, 40, 40));
      ads->set_active(false);
    });
    a.world().load_scene("S");
  }
  bool reachable(engine::game_object* o) {
    return engine::ui_layout::reachable(t.app().world(), *o, 100, 200);
  }
  testing_support::test_app t;
  engine::game_object *game = nullptr, *late = nullptr, *ads = nullptr, *ad_close = nullptr;
  std::vector<engine::game_object*> panels, inside;
};

TEST_F(ui_layout_test, nothing_raised_leaves_the_game_in_reach) {
  EXPECT_TRUE(reachable(game));
  EXPECT_TRUE(reachable(late));
  EXPECT_FALSE(reachable(inside[0]));  // hidden
  game->get_component<engine::button>()->interactable = false;
  EXPECT_FALSE(reachable(game));
}

TEST_F(ui_layout_test, the_panel_shown_last_lies_on_top_whatever_the_order_they_were_made) {
  struct shows {
    std::vector<int> order;  // panels shown, in this order
    int on_top;
  };
  for (const auto& c : std::vector<shows>{{{0, 1}, 1}, {{1, 0}, 0}, {{0, 1, 0}, 0}}) {
    for (auto* p : panels) p->set_active(false);
    for (int i : c.order) panels[static_cast<std::size_t>(i)]->set_active(true);
    const auto top = static_cast<std::size_t>(c.on_top);
    EXPECT_TRUE(reachable(inside[top])) << c.on_top;
    EXPECT_FALSE(reachable(inside[1 - top])) << c.on_top;
    // The game beneath, even what was made after the panels, is covered.
    EXPECT_FALSE(reachable(game));
    EXPECT_FALSE(reachable(late));
  }
}

TEST_F(ui_layout_test, the_system_layer_stays_over_panels_shown_after_it) {
  ads->set_active(true);
  panels[1]->set_active(true);
  EXPECT_TRUE(reachable(ad_close));
  EXPECT_FALSE(reachable(inside[1]));
  ads->set_active(false);
  EXPECT_TRUE(reachable(inside[1]));
}

TEST_F(ui_layout_test, the_draw_list_puts_raised_panels_after_the_trees_they_belong_to) {
  panels[0]->set_active(true);
  const auto list = engine::ui_layout::draw_list(t.app().world(), {100, 200});
  std::vector<std::string> names;
  for (auto& p : list) names.push_back(p.object->name());
  const auto pos = [&](const std::string& n) {
    return std::find(names.begin(), names.end(), n) - names.begin();
  };
  EXPECT_LT(pos("Late"), pos("First"));
  EXPECT_EQ(pos("FirstOk"), pos("First") + 1);
  EXPECT_EQ(std::find(names.begin(), names.end(), "Second"), names.end());
}

// A notice drawn over the game lets taps through to the controls beneath it, its own pictures and
// the raised panels under it alike; any other picture there stops them.
TEST_F(ui_layout_test, what_lets_clicks_through_is_drawn_but_stops_none) {
  auto& a = t.app();
  auto* scene = a.world().active_scene();
  ASSERT_NE(scene, nullptr);
  engine::ui_builder ui(*scene);
  auto& notice = ui.panel("Notice", nullptr, engine::layout_rect::fill(), {1, 1, 1, 1});
  notice.set_layer(engine::game_object::stacking::system);
  ui.label("NoticeText", &notice, engine::layout_rect::fill(), "Told", 20);
  auto& raised = ui.overlay("RaisedInside", &notice, {0, 0, 0, 0.5f});
  (void)raised;
  notice.set_passes_clicks(true);
  EXPECT_TRUE(reachable(game));
  const auto list = engine::ui_layout::draw_list(a.world(), {100, 200});
  EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                          [&](auto& p) { return p.object == &notice && !p.stops_clicks; }));
  notice.set_passes_clicks(false);
  EXPECT_FALSE(reachable(game));
}

}  // namespace
