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

// A scene laid out twice: upright, a button above another; held sideways, the two side by side
// (the second first) in a landscape reference resolution, and a third with no landscape rectangle
// of its own keeps its one rectangle in both.
class landscape_layout_test : public ::testing::Test {
 protected:
  void build(bool with_landscape) {
    auto& a = t.app();
    a.classes().add_component<noop>().method("hit", &noop::hit);
    a.world().register_scene("S", [this, with_landscape](engine::scene& s) {
      s.set_reference_resolution({100, 200});
      if (with_landscape) s.set_landscape_resolution({200, 100});
      engine::ui_builder ui(s);
      auto& root = ui.object("Root", nullptr, engine::layout_rect::fill());
      auto& n = root.add_component<noop>();
      auto button = [&](const char* name, engine::layout_rect upright, engine::layout_rect wide) {
        auto& o = ui.text_button(name, &root, upright, engine::color::red(), "", 0,
                                 engine::binding(n, "hit"))
                      .object();
        o.set_landscape_layout(wide);
        return &o;
      };
      top = button("Top", engine::layout_rect::centered(0, 50, 40, 40),
                   engine::layout_rect::centered(50, 0, 40, 40));
      bottom = button("Bottom", engine::layout_rect::centered(0, -50, 40, 40),
                      engine::layout_rect::centered(-50, 0, 40, 40));
      corner = &ui.text_button("Corner", &root, {{1, 1}, {1, 1}, {-20, -20}, {0, 0}},
                               engine::color::red(), "", 0, engine::binding(n, "hit"))
                    .object();
    });
    a.world().load_scene("S");
  }
  std::vector<engine::placed_object> list(float w, float h) {
    const auto& world = t.app().world();
    return engine::ui_layout::draw_list(world, engine::ui_layout::root_size(world, w, h));
  }
  static const engine::ui_rect* rect_of(const std::vector<engine::placed_object>& l,
                                        const engine::game_object* o) {
    for (auto& p : l)
      if (p.object == o) return &p.rect;
    return nullptr;
  }
  testing_support::test_app t;
  engine::game_object *top = nullptr, *bottom = nullptr, *corner = nullptr;
};

TEST_F(landscape_layout_test, the_screens_shape_chooses_the_root_and_the_rectangles_each_frame) {
  build(true);
  const auto& w = t.app().world();
  struct screen {
    float w, h;
    engine::vec2 root;
    bool landscape;
    float top_x, bottom_x;  // the buttons' middles
  };
  // Upright, then turned, then back: the same objects, never rebuilt.
  for (const auto& c :
       {screen{300, 600, {100, 200}, false, 50, 50}, screen{600, 300, {200, 100}, true, 150, 50},
        screen{900, 300, {300, 100}, true, 200, 100},   // wider than the reference
        screen{300, 300, {200, 200}, false, 100, 100},  // square: upright
        screen{300, 600, {100, 200}, false, 50, 50}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const auto root = engine::ui_layout::root_size(w, c.w, c.h);
    EXPECT_FLOAT_EQ(root.x, c.root.x);
    EXPECT_FLOAT_EQ(root.y, c.root.y);
    EXPECT_EQ(engine::ui_layout::landscape(w, root), c.landscape);
    const auto l = list(c.w, c.h);
    const auto *t_rect = rect_of(l, top), *b_rect = rect_of(l, bottom),
               *c_rect = rect_of(l, corner);
    ASSERT_TRUE(t_rect && b_rect && c_rect);
    EXPECT_FLOAT_EQ((t_rect->x0 + t_rect->x1) / 2, c.top_x);
    EXPECT_FLOAT_EQ((b_rect->x0 + b_rect->x1) / 2, c.bottom_x);
    // The corner button has one rectangle, in the corner of either root.
    EXPECT_FLOAT_EQ(c_rect->x1, root.x);
    EXPECT_FLOAT_EQ(c_rect->y1, root.y);
    // The hit rule and the reading order go by where the buttons are drawn now.
    EXPECT_EQ(engine::ui_layout::control_at(l, (t_rect->x0 + t_rect->x1) / 2,
                                            (t_rect->y0 + t_rect->y1) / 2),
              top);
    EXPECT_TRUE(engine::ui_layout::reachable(w, *bottom, c.w, c.h));
    std::vector<std::string> order;
    for (auto& p : engine::ui_layout::controls_in_reach(l)) order.push_back(p.object->name());
    if (c.landscape)
      EXPECT_EQ(order, (std::vector<std::string>{"Corner", "Bottom", "Top"}));
    else
      EXPECT_EQ(order, (std::vector<std::string>{"Corner", "Top", "Bottom"}));
  }
}

TEST_F(landscape_layout_test, a_scene_without_a_landscape_resolution_keeps_its_one_layout) {
  build(false);
  const auto& w = t.app().world();
  const auto root = engine::ui_layout::root_size(w, 600, 300);
  EXPECT_FLOAT_EQ(root.x, 400);  // the upright reference fitted by its height
  EXPECT_FLOAT_EQ(root.y, 200);
  EXPECT_FALSE(engine::ui_layout::landscape(w, root));
  const auto l = list(600, 300);
  const auto* t_rect = rect_of(l, top);
  ASSERT_NE(t_rect, nullptr);
  EXPECT_FLOAT_EQ((t_rect->y0 + t_rect->y1) / 2, 150);  // above the middle, as upright
  EXPECT_FLOAT_EQ((t_rect->x0 + t_rect->x1) / 2, 200);
}
