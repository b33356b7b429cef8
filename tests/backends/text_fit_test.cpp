#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/backends/sdl/frame_renderer.h"
#include "engine/core/world.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_builder.h"
#include "tests/engine/test_app.h"

namespace {

// Labels in boxes of a 200 x 400 screen, drawn at one pixel a unit: how the renderer reports the
// size each text was drawn at against the size it asked for.
class text_fit_test : public ::testing::Test {
 protected:
  void SetUp() override {
    t.app().world().register_scene("S", [](engine::scene& s) {
      s.set_reference_resolution({200, 400});
      engine::ui_builder ui(s);
      auto& root = ui.panel("Root", nullptr, engine::layout_rect::fill(), engine::color::white());
      auto box = [](float top, float w, float h) {
        return engine::layout_rect::from_top(0, top, w, h);
      };
      ui.label("Fits", &root, box(0, 200, 40), "Short", 20);
      ui.label("TooLong", &root, box(50, 60, 24), "A text far too long for its box", 20);
      ui.rich_label("Wraps", &root, box(80, 120, 120), "one two three four five", 20);
      auto& table = ui.rich_label("Table", &root, box(210, 60, 30), "1- Ada     12", 20);
      table.monospace = true;
      table.sized_by_box = true;
      ui.label("Empty", &root, box(250, 100, 30), "", 20);
    });
    t.app().world().load_scene("S");
  }
  const engine::frame_renderer::text_fit* fit(const engine::frame_renderer& r,
                                              const std::string& name) {
    for (auto& f : r.text_fits())
      if (f.object->name() == name) return &f;
    return nullptr;
  }
  testing_support::test_app t;
};

TEST_F(text_fit_test, each_text_says_the_size_it_asked_for_and_the_size_it_was_drawn_at) {
  for (float scale : {1.0f, 1.25f}) {
    SCOPED_TRACE(scale);
    t.app().world().set_text_scale(scale);
    engine::frame_renderer r(t.app());
    r.draw_offscreen(200, 400);
    const float wanted = std::round(20 * scale);
    struct expectation {
      const char* name;
      bool full_size;  // drawn at the size it asked for
      bool sized_by_box;
    };
    for (auto e : {expectation{"Fits", true, false}, expectation{"TooLong", false, false},
                   expectation{"Wraps", true, false}, expectation{"Table", false, true}}) {
      SCOPED_TRACE(e.name);
      const auto* f = fit(r, e.name);
      ASSERT_NE(f, nullptr);
      EXPECT_FLOAT_EQ(f->wanted_px, wanted);
      if (e.full_size)
        EXPECT_FLOAT_EQ(f->drawn_px, wanted);
      else
        EXPECT_LT(f->drawn_px, wanted);
      EXPECT_EQ(f->sized_by_box, e.sized_by_box);
      // Whatever its size, the text lies inside its box.
      EXPECT_GE(f->x, f->box_x - 1);
      EXPECT_GE(f->y, f->box_y - 1);
      EXPECT_LE(f->x + f->w, f->box_x + f->box_w + 1);
      EXPECT_LE(f->y + f->h, f->box_y + f->box_h + 1);
    }
    // A rich text breaks at its spaces rather than shrinking: several lines at the full size.
    EXPECT_GT(fit(r, "Wraps")->h, 2.5f * wanted);
    EXPECT_EQ(fit(r, "Empty"), nullptr);  // nothing drawn, nothing said
  }
}

TEST_F(text_fit_test, a_change_of_text_scale_draws_the_next_frame_anew) {
  engine::frame_renderer r(t.app());
  r.draw_offscreen(200, 400);
  r.draw_offscreen(200, 400);
  EXPECT_EQ(r.frames_drawn(), 1);
  t.app().world().set_text_scale(1.25f);
  r.draw_offscreen(200, 400);
  EXPECT_EQ(r.frames_drawn(), 2);
  EXPECT_FLOAT_EQ(fit(r, "Fits")->drawn_px, 25);
  t.app().world().set_text_scale(0);  // not a scale: as laid out
  EXPECT_FLOAT_EQ(t.app().world().text_scale(), 1);
}

}  // namespace
