#include "engine/backends/sdl/frame_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/scene/fade_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/table_label.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "tests/engine/test_app.h"
#include "tools/sound_maker/wav_writer.h"

namespace {

// Records clicks that reach it.
class clicker : public engine::component {
 public:
  SC_COMPONENT(clicker)
  void hit() { ++hits; }
  int hits = 0;
};

class frame_renderer_test : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& a = t.app();
    a.classes().add_component<clicker>().method("hit", &clicker::hit);
    a.world().register_scene("S", [this](engine::scene& s) {
      s.set_reference_resolution({100, 200});
      engine::ui_builder ui(s);
      auto& root = ui.panel("Root", nullptr, engine::layout_rect::fill(), engine::color::white());
      c = &root.add_component<clicker>();
      // A red button in the top half, a label in the bottom half.
      button = &ui.text_button("Button", &root, {{0, 0.5f}, {1, 1}, {0, 0}, {0, 0}},
                               engine::color::red(), "", 0, engine::binding(*c, "hit"));
      ui.label("Label", &root, {{0, 0}, {1, 0.5f}, {0, 0}, {0, 0}}, "Ğüşı ÇÃÉß", 20,
               engine::color::black());
      // A hidden full-screen cover that blocks clicks when shown.
      cover = &ui.panel("Cover", &root, engine::layout_rect::fill(), {0, 0, 0, 0.5f});
      cover->set_active(false);
    });
    a.world().load_scene("S");
  }
  static engine::color at(const engine::texture& t, int x, int y) {
    const auto p = t.row(y)[x];
    return {(p & 0xFF) / 255.0f, (p >> 8 & 0xFF) / 255.0f, (p >> 16 & 0xFF) / 255.0f,
            (p >> 24) / 255.0f};
  }
  testing_support::test_app t;
  clicker* c = nullptr;
  engine::button* button = nullptr;
  engine::game_object* cover = nullptr;
};

TEST_F(frame_renderer_test, draws_from_layout_rectangles_at_any_pixel_size) {
  engine::frame_renderer r(t.app());
  for (auto [w, h] : {std::pair{100, 200}, std::pair{300, 600}}) {
    auto shot = r.render(w, h);
    ASSERT_EQ(shot.width(), w);
    EXPECT_TRUE(at(shot, w / 2, h / 4).near(engine::color::red(), 0.02f)) << w;
    // The label's glyphs put dark pixels in the lower half; its background stays white.
    int dark = 0;
    for (int y = h / 2; y < h; ++y)
      for (int x = 0; x < w; ++x) dark += at(shot, x, y).r < 0.5f;
    EXPECT_GT(dark, 10) << w;
    EXPECT_TRUE(at(shot, 1, h - 2).near(engine::color::white(), 0.02f)) << w;
  }
}

// Forty rows in a box that holds twenty at the smallest size: the rest is cut at the box, not
// drawn over what lies below it.
TEST_F(frame_renderer_test, a_table_too_long_for_its_box_stays_inside_it) {
  auto& a = t.app();
  a.world().register_scene("Table", [](engine::scene& s) {
    s.set_reference_resolution({100, 200});
    engine::ui_builder ui(s);
    auto& root = ui.panel("Root", nullptr, engine::layout_rect::fill(), engine::color::white());
    std::string rows;
    for (int i = 1; i <= 40; ++i)
      rows += std::to_string(i) + "- Player " + std::to_string(i) + "\n";
    auto& table = ui.rich_label("Rows", &root, {{0, 0.75f}, {1, 1}, {0, 0}, {0, 0}}, rows, 80,
                                engine::color::black(), engine::text_align::top_left);
    table.monospace = true;
    table.sized_by_box = true;
  });
  a.world().load_scene("Table");
  a.world().end_frame();
  engine::frame_renderer r(a);
  auto shot = r.render(100, 200);
  int dark_above = 0, dark_below = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x) (y < 50 ? dark_above : dark_below) += at(shot, x, y).r < 0.5f;
  EXPECT_GT(dark_above, 50);
  EXPECT_EQ(dark_below, 0);
}

// A switch says its state at a glance: off, an empty box in a dark rim; on, a green box with a
// white tick in it.
TEST_F(frame_renderer_test, a_switch_shows_an_empty_box_off_and_a_tick_on) {
  auto& a = t.app();
  engine::toggle* box = nullptr;
  a.world().register_scene("Switch", [&box](engine::scene& s) {
    s.set_reference_resolution({100, 100});
    engine::ui_builder ui(s);
    auto& root = ui.panel("Root", nullptr, engine::layout_rect::fill(), engine::color::white());
    box = &ui.switch_box("Box", &root, engine::layout_rect::fill(), false);
  });
  a.world().load_scene("Switch");
  a.world().end_frame();
  engine::frame_renderer r(a);
  struct counts {
    int white = 0, dark = 0, green = 0;
  };
  auto look = [&](bool on) {
    box->is_on = on;
    const auto shot = r.render(200, 200);
    counts n;
    for (int y = 20; y < 180; ++y)  // the box: 80% of the square, in its middle
      for (int x = 20; x < 180; ++x) {
        const auto px = at(shot, x, y);
        n.white += px.r > 0.9f && px.g > 0.9f && px.b > 0.9f;
        n.dark += px.r < 0.3f && px.g < 0.3f && px.b < 0.4f;
        n.green += px.g > px.r + 0.2f && px.g > px.b + 0.1f;
      }
    return n;
  };
  const int all = 160 * 160;
  const auto off = look(false), on = look(true);
  EXPECT_GT(off.white, all / 2) << "an empty box";
  EXPECT_GT(off.dark, all / 20) << "its rim";
  EXPECT_EQ(off.green, 0);
  EXPECT_GT(on.green, all / 2) << "a green box";
  EXPECT_GT(on.white, all / 40) << "a tick";
  EXPECT_LT(on.white, all / 3);
}

// A table on a white screen of 400 x 800, filling it: a rank, a name and a score a row.
class table_test : public frame_renderer_test {
 protected:
  engine::table_label& table_of(std::vector<std::vector<std::string>> rows) {
    auto& a = t.app();
    a.world().register_scene("Table", [this, rows](engine::scene& s) {
      s.set_reference_resolution({400, 800});
      engine::ui_builder ui(s);
      auto& root = ui.panel("Root", nullptr, engine::layout_rect::fill(), engine::color::white());
      // The label's own words are drawn only while the table is empty.
      auto& label = ui.rich_label("Rows", &root, engine::layout_rect::fill(), "Words", 40,
                                  engine::color::black(), engine::text_align::top_left);
      table = &label.object().add_component<engine::table_label>();
      table->columns = {{engine::text_align::right, false},
                        {engine::text_align::left, true},
                        {engine::text_align::right, false}};
      table->rows = rows;
      table->font_size = 40;
      table->highlight_color = {0, 0, 1, 1};
    });
    a.world().load_scene("Table");
    a.world().end_frame();
    return *table;
  }
  // The runs of lines with ink in x0..x1, top to bottom: each a line of text [first, last].
  static std::vector<std::pair<int, int>> text_lines(const engine::texture& shot, int x0, int x1) {
    std::vector<std::pair<int, int>> lines;
    bool in = false;
    for (int y = 0; y < shot.height(); ++y) {
      bool ink = false;
      for (int x = x0; x < x1 && !ink; ++x)
        ink = at(shot, x, y).r < 0.5f && at(shot, x, y).b < 0.5f;
      if (ink && !in) lines.push_back({y, y});
      if (ink) lines.back().second = y;
      in = ink;
    }
    return lines;
  }
  engine::table_label* table = nullptr;
};

TEST_F(table_test, figures_line_up_on_the_right_whatever_the_names_beside_them) {
  table_of({{"1-", "Dorothea.", "359"},
            {"2-", "Ned", "381"},
            {"10-", "Christop.", "12"},
            {"11-", "", "7"}});
  engine::frame_renderer r(t.app());
  const auto shot = r.render(400, 800);
  const auto lines = text_lines(shot, 0, 400);
  ASSERT_EQ(lines.size(), 4u);
  std::vector<int> rightmost, leftmost;
  for (auto [top, bottom] : lines) {
    int right = 0, left = 400;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < 400; ++x)
        if (at(shot, x, y).r < 0.5f) right = std::max(right, x), left = std::min(left, x);
    rightmost.push_back(right);
    leftmost.push_back(left);
  }
  for (std::size_t i = 1; i < rightmost.size(); ++i) {
    EXPECT_NEAR(rightmost[i], rightmost[0], 1) << "row " << i;  // the scores' right edges
    EXPECT_GT(rightmost[i], 300) << "row " << i;                // across the whole width
  }
  // The ranks too end in one line: "1-" starts right of where "10-" does.
  EXPECT_GT(leftmost[0], leftmost[2] + 5);
  // Three words of the label would be one more line: the table is drawn in its place.
  EXPECT_EQ(r.text_fits().size(), 1u);
  EXPECT_TRUE(r.text_fits()[0].sized_by_box);
  table->rows.clear();
  EXPECT_EQ(text_lines(r.render(400, 800), 0, 400).size(), 1u);  // "Words"
}

TEST_F(table_test, a_long_table_runs_on_in_a_second_block_where_that_draws_it_larger) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 40; ++i)
    rows.push_back({std::to_string(i) + "-", "Player", std::to_string(500 - i)});
  table_of(rows);
  engine::frame_renderer r(t.app());
  const auto shot = r.render(400, 800);
  EXPECT_EQ(text_lines(shot, 0, 190).size(), 20u);
  EXPECT_EQ(text_lines(shot, 210, 400).size(), 20u);
  // One block of forty rows in 800 pixels would allow text of 13 pixels at most.
  ASSERT_EQ(r.text_fits().size(), 1u);
  EXPECT_GE(r.text_fits()[0].drawn_px, 18);
  // Kept to one block, the rows are drawn smaller, and all of them.
  table->most_blocks = 1;
  const auto one = r.render(400, 800);
  EXPECT_EQ(text_lines(one, 0, 400).size(), 40u);
  EXPECT_LT(r.text_fits()[0].drawn_px, 14);
}

TEST_F(table_test, the_marked_row_stands_on_a_band_with_room_around_its_text) {
  table_of({{"1-", "Bo", "88"}, {"2-", "Ada", "70"}, {"3-", "Kim", "41"}});
  table->highlight_row = 1;
  engine::frame_renderer r(t.app());
  const auto shot = r.render(400, 800);
  int band_top = 800, band_bottom = 0, band_left = 400, band_right = 0;
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 400; ++x) {
      const auto px = at(shot, x, y);
      if (px.b > 0.9f && px.r < 0.1f && px.g < 0.1f) {  // the band's blue
        band_top = std::min(band_top, y), band_bottom = std::max(band_bottom, y);
        band_left = std::min(band_left, x), band_right = std::max(band_right, x);
      }
    }
  ASSERT_LT(band_top, band_bottom);
  // The second line of text lies inside the band, clear of its edges by a share of its height.
  const auto lines = text_lines(shot, 0, 400);
  ASSERT_EQ(lines.size(), 3u);
  const int room = (band_bottom - band_top) / 8;
  EXPECT_GE(lines[1].first, band_top + room);
  EXPECT_LE(lines[1].second, band_bottom - room);
  EXPECT_LT(lines[0].second, band_top);
  EXPECT_GT(lines[2].first, band_bottom);
  int ink_left = 400, ink_right = 0;
  for (int y = lines[1].first; y <= lines[1].second; ++y)
    for (int x = 0; x < 400; ++x)
      if (at(shot, x, y).r < 0.5f && at(shot, x, y).b < 0.5f)
        ink_left = std::min(ink_left, x), ink_right = std::max(ink_right, x);
  EXPECT_GE(ink_left, band_left + room);
  EXPECT_LE(ink_right, band_right - room);
}

// A text of any length is drawn: past the bound only its beginning, said once for each label.
// (50 MB unbroken overflowed the stack of the wrapped drawing; 100,000 characters took minutes.)
TEST_F(frame_renderer_test, a_text_past_the_bound_is_drawn_cut_and_said_once) {
  auto& a = t.app();
  const std::string huge(50u << 20, 'W');
  a.world().register_scene("Long", [&huge](engine::scene& s) {
    s.set_reference_resolution({100, 200});
    engine::ui_builder ui(s);
    auto& root = ui.panel("Root", nullptr, engine::layout_rect::fill(), engine::color::white());
    ui.label("Plain", &root, {{0, 0.5f}, {1, 1}, {0, 0}, {0, 0}}, huge, 20, engine::color::black());
    ui.rich_label("Rich", &root, {{0, 0}, {1, 0.5f}, {0, 0}, {0, 0}}, huge, 20,
                  engine::color::black(), engine::text_align::top_left);
  });
  a.world().load_scene("Long");
  a.world().end_frame();
  engine::frame_renderer r(a);
  for (int i = 0; i < 2; ++i) {
    auto shot = r.render(100, 200);
    int dark_top = 0, dark_bottom = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 100; ++x) (y < 100 ? dark_top : dark_bottom) += at(shot, x, y).r < 0.5f;
    EXPECT_GT(dark_top, 50);
    EXPECT_GT(dark_bottom, 50);
  }
  for (const char* label : {"Plain", "Rich"}) {
    int said = 0;
    for (auto& l : a.log().lines())
      said += l.error && l.text.rfind(std::string("the text of ") + label + " holds " +
                                          std::to_string(huge.size()) + " bytes",
                                      0) == 0;
    EXPECT_EQ(said, 1) << label;
  }
}

// A list that does not fit below its control opens whole above it, its entries one block in
// their order (not the last ones wrapped round above the control).
TEST_F(frame_renderer_test, a_list_near_the_bottom_opens_whole_above_its_control) {
  auto& a = t.app();
  engine::dropdown* list = nullptr;
  a.world().register_scene("List", [&list](engine::scene& s) {
    s.set_reference_resolution({100, 200});
    engine::ui_builder ui(s);
    auto& root = ui.panel("Root", nullptr, engine::layout_rect::fill(), engine::color::white());
    list = &ui.choice("Languages", &root, {{0, 0}, {1, 0}, {0, 40}, {0, 60}});
    list->options = {"English", "Español", "Deutsch", "Français", "Português", "Türkçe"};
  });
  a.world().load_scene("List");
  a.world().end_frame();
  ASSERT_TRUE(list);
  list->expanded = true;
  engine::frame_renderer r(a);
  r.render(100, 200);
  // The control spans y 140 to 160 of 200; six rows of 20 fit above it, from 20 to 140.
  for (int i = 0; i < 6; ++i) {
    int entry = -1;
    EXPECT_EQ(r.dropdown_entry_at(50, 30.0f + 20.0f * static_cast<float>(i), entry),
              &list->object())
        << i;
    EXPECT_EQ(entry, i);
  }
  int entry = -1;
  EXPECT_EQ(r.dropdown_entry_at(50, 150, entry), nullptr);  // the control itself stays free
}

TEST_F(frame_renderer_test, a_click_reaches_the_topmost_control_and_a_cover_blocks_it) {
  engine::frame_renderer r(t.app());
  r.render(100, 200);
  EXPECT_EQ(r.control_at(50, 50), &button->object());
  EXPECT_EQ(r.control_at(50, 150), nullptr);  // the label is no control
  button->interactable = false;
  r.render(100, 200);
  EXPECT_EQ(r.control_at(50, 50), nullptr);
  button->interactable = true;
  cover->set_active(true);
  r.render(100, 200);
  EXPECT_EQ(r.control_at(50, 50), nullptr);
  auto shot = r.render(100, 200);
  EXPECT_LT(at(shot, 50, 50).r, 0.6f);  // the red is dimmed by the cover
}

TEST_F(frame_renderer_test, a_panel_shown_later_is_drawn_and_clicked_above_one_made_later) {
  auto& s = *t.app().world().active_scene();
  engine::ui_builder ui(s);
  auto* root = s.objects().front().get();
  // Made in this order, shown in the other: the older panel must come out on top.
  auto& older = ui.overlay("Older", root, engine::color::green());
  auto& older_ok = ui.text_button("OlderOk", &older, engine::layout_rect::centered(0, 0, 40, 40),
                                  engine::color::green(), "", 0, engine::binding(*c, "hit"));
  auto& newer = ui.overlay("Newer", root, engine::color::red());
  older.set_active(false);
  newer.set_active(false);
  newer.set_active(true);
  older.set_active(true);
  engine::frame_renderer r(t.app());
  auto shot = r.render(100, 200);
  EXPECT_TRUE(at(shot, 5, 100).near(engine::color::green(), 0.02f));
  EXPECT_EQ(r.control_at(50, 100), &older_ok.object());
  newer.set_active(true);  // shown again: on top once more
  shot = r.render(100, 200);
  EXPECT_TRUE(at(shot, 5, 100).near(engine::color::red(), 0.02f));
  EXPECT_EQ(r.control_at(50, 100), nullptr);
}

// A rounded panel is drawn as four corners and three bands: the corners let the background
// through, and no seam between the pieces is covered twice (a translucent colour would show it).
TEST_F(frame_renderer_test, a_rounded_panel_has_clear_corners_and_no_seams) {
  auto* root = t.app().world().active_scene()->objects().front().get();
  engine::ui_builder ui(*t.app().world().active_scene());
  auto& plain = ui.overlay("Plain", root, engine::color::white());
  for (const auto& colour : {engine::color{0, 0, 1, 1}, engine::color{0, 0, 1, 0.5f}}) {
    // 80 x 160 reference pixels at (10, 20) from the top left, radius 20; drawn 3 times larger.
    auto& panel = ui.panel("Round", &plain, engine::layout_rect::centered(0, 0, 80, 160), colour);
    panel.get_component<engine::image>()->corner_radius = 20;
    engine::frame_renderer r(t.app());
    auto shot = r.render(300, 600);
    const engine::color middle = at(shot, 150, 300);
    EXPECT_LT(middle.r, 0.6f) << colour.a;
    EXPECT_TRUE(at(shot, 32, 62).near(engine::color::white(), 0.02f)) << "corner, " << colour.a;
    // Inside each band, on both sides of each seam, and just inside the arc.
    for (auto [x, y] :
         {std::pair{150, 62}, std::pair{150, 538}, std::pair{32, 300}, std::pair{267, 300},
          std::pair{150, 119}, std::pair{150, 120}, std::pair{150, 479}, std::pair{150, 480},
          std::pair{89, 90}, std::pair{90, 90}, std::pair{60, 80}})
      EXPECT_TRUE(at(shot, x, y).near(middle, 0.02f)) << x << "," << y << ", alpha " << colour.a;
    t.app().world().destroy(panel);
    t.app().run_frame(1.0 / 60);
  }
}

TEST_F(frame_renderer_test, a_frame_that_changes_nothing_keeps_the_picture) {
  engine::frame_renderer r(t.app());
  auto first = r.render(100, 200);
  EXPECT_EQ(r.frames_drawn(), 1);
  auto again = r.render(100, 200);
  EXPECT_EQ(r.frames_drawn(), 1);  // skipped: the picture drawn before still stands
  EXPECT_EQ(first.pixels(), again.pixels());

  // Each change to the look is drawn, once.
  auto* label = t.app().world().find_by_name("Label")->get_component<engine::text_label>();
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"colour",
       [&] { button->object().get_component<engine::image>()->color = engine::color::green(); }},
      {"text", [&] { label->text = "Other words"; }},
      {"shown", [&] { cover->set_active(true); }},
  };
  std::int64_t drawn = r.frames_drawn();
  for (const auto& [what, change] : changes) {
    change();
    r.render(100, 200);
    EXPECT_EQ(r.frames_drawn(), ++drawn) << what;
    r.render(100, 200);
    EXPECT_EQ(r.frames_drawn(), drawn) << what << ", drawn again";
  }
  cover->set_active(false);
  auto changed = r.render(100, 200);
  EXPECT_TRUE(at(changed, 50, 50).near(engine::color::green(), 0.02f));
  r.render(300, 600);  // a new size is a new picture
  EXPECT_EQ(r.frames_drawn(), drawn + 2);
}

// A drawn frame names the part of the picture it changed, so that only that part is presented:
// the place of each control whose look changed, or all of it when the whole picture may differ.
TEST_F(frame_renderer_test, a_drawn_frame_names_the_part_it_changed) {
  using area = engine::frame_renderer::pixel_rect;
  engine::frame_renderer r(t.app());
  auto all = [](const area& a) { return a.x == 0 && a.y == 0 && a.w == 300 && a.h == 600; };
  r.render(300, 600);
  EXPECT_TRUE(all(r.changed_area())) << "the first frame";
  auto* label = t.app().world().find_by_name("Label")->get_component<engine::text_label>();
  auto* button_image = button->object().get_component<engine::image>();
  // The button fills the top half (y 0 to 300), the label the bottom half; a pixel of margin.
  const std::vector<std::tuple<const char*, std::function<void()>, int, int>> changes = {
      {"the label's text", [&] { label->text = "Other words"; }, 299, 600},
      {"the button's colour", [&] { button_image->color = engine::color::green(); }, 0, 301},
      {"both",
       [&] {
         label->text = "More";
         button_image->color = engine::color::black();
       },
       0, 600},
  };
  for (const auto& [what, change, top, bottom] : changes) {
    change();
    r.render(300, 600);
    const auto a = r.changed_area();
    EXPECT_GT(a.w * a.h, 0) << what;
    EXPECT_GE(a.y, top) << what;
    EXPECT_LE(a.y + a.h, bottom) << what;
    EXPECT_EQ(a.x, 0) << what;  // both span the width
  }
  // A cover shown over everything changes what lies beneath it too; so does an invalidate.
  cover->set_active(true);
  r.render(300, 600);
  EXPECT_TRUE(all(r.changed_area()));
  r.invalidate();
  r.render(300, 600);
  EXPECT_TRUE(all(r.changed_area())) << "after an invalidate";
}

// A window that grows gets a new surface from SDL, often at the very address of the old one. The
// picture must fill the new size from its first frame, not the old size's strip of it.
TEST_F(frame_renderer_test, a_window_surface_made_again_in_place_is_drawn_whole) {
  std::vector<std::uint32_t> first(100 * 200), pixels;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(first.data(), 100, 200, 32, 100 * 4,
                                         SDL_PIXELFORMAT_ARGB8888),
      SDL_FreeSurface);
  SDL_Surface* s = surface.get();
  ASSERT_NE(s, nullptr) << SDL_GetError();
  engine::frame_renderer r(t.app());  // gone before the surface
  r.render_into(s);
  // Wider, taller, both, and narrower again: the same surface object, described anew.
  for (auto [w, h] :
       {std::pair{300, 200}, std::pair{100, 400}, std::pair{300, 400}, std::pair{80, 160}}) {
    pixels.assign(static_cast<std::size_t>(w * h), 0);
    s->w = w;
    s->h = h;
    s->pitch = w * 4;
    s->pixels = pixels.data();
    SDL_SetClipRect(s, nullptr);
    r.invalidate();  // as the window's resize does
    ASSERT_TRUE(r.render_into(s)) << w << "x" << h;
    // The button fills the top half, the white panel the rest, out to the far corner.
    const int width = w;  // clang 14 cannot capture a structured binding
    auto colour = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; };
    EXPECT_EQ(colour(w - 2, h / 4) & 0xFFFFFFu, 0xFF0000u) << w << "x" << h;
    EXPECT_EQ(colour(w - 2, h - 2) & 0xFFFFFFu, 0xFFFFFFu) << w << "x" << h;
  }
}

// Fills written by the renderer itself come out as SDL would draw them, to the bit: translucent
// ones over text and over colours at every alpha, opaque ones, at fractional places and in
// rounded panels.
TEST_F(frame_renderer_test, its_own_blending_gives_the_bits_of_sdls) {
  auto* root = t.app().world().active_scene()->objects().front().get();
  engine::ui_builder ui(*t.app().world().active_scene());
  int n = 0;
  for (float alpha : {0.004f, 0.1f, 0.33f, 0.5f, 0.77f, 0.996f, 1.0f, 1.0f}) {
    auto& p = ui.panel("Veil" + std::to_string(n), root,
                       engine::layout_rect::centered(-30 + 7.3f * n, 13.7f * n - 40, 41.5f, 97.25f),
                       {0.9f, 0.2f * n, 0.35f, alpha});
    if (n % 2) p.get_component<engine::image>()->corner_radius = 9;
    ++n;
  }
  cover->set_active(true);  // a full-screen half-black veil over all of it
  engine::frame_renderer own(t.app()), sdl(t.app());
  sdl.blend_own_fills(false);
  for (auto [w, h] : {std::pair{100, 200}, std::pair{317, 633}}) {
    const auto a = own.render(w, h), b = sdl.render(w, h);
    EXPECT_EQ(a.pixels(), b.pixels()) << w << " x " << h;
  }
}

// A frame that draws only what changed leaves the picture as a whole redraw would: a text, a
// colour, a translucent veil, a list opened and closed, a panel moved, a text cut at its box.
TEST_F(frame_renderer_test, drawing_only_what_changed_gives_the_whole_picture) {
  auto* root = t.app().world().active_scene()->objects().front().get();
  engine::ui_builder ui(*t.app().world().active_scene());
  auto& veil =
      ui.panel("Veil", root, engine::layout_rect::centered(10, -20, 50.5f, 60), {0, 0, 1, 0.4f});
  veil.get_component<engine::image>()->corner_radius = 8;
  auto& small = ui.label("Small", root, engine::layout_rect::centered(-20, 40, 30, 12), "", 20,
                         engine::color::black());
  auto& list = ui.choice("List", root, engine::layout_rect::centered(0, -70, 60, 14));
  list.options = {"one", "two", "three"};
  auto* label = t.app().world().find_by_name("Label")->get_component<engine::text_label>();
  engine::frame_renderer part(t.app()), whole(t.app());
  whole.draw_only_what_changed(false);
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"nothing", [] {}},
      {"a text", [&] { label->text = "Other words"; }},
      {"a colour",
       [&] {
         button->object().get_component<engine::image>()->color = {0, 1, 0, 1};
       }},
      {"the veil's colour",
       [&] {
         veil.get_component<engine::image>()->color = {1, 0, 0, 0.6f};
       }},
      {"the veil moved", [&] { veil.layout() = engine::layout_rect::centered(-15, 5, 40, 40); }},
      {"a text cut at its box", [&] { small.text = "far too long a text for so small a box"; }},
      {"the list opened", [&] { list.expanded = true; }},
      {"the list closed", [&] { list.expanded = false; }},
      {"the cover shown", [&] { cover->set_active(true); }},
      {"the cover gone", [&] { cover->set_active(false); }},
  };
  for (const auto& [what, change] : steps) {
    change();
    t.app().run_frame(1.0 / 60);
    const auto a = part.render(317, 633), b = whole.render(317, 633);
    ASSERT_EQ(a.pixels(), b.pixels()) << what;
  }
  EXPECT_GE(part.frames_drawn(), 9);
}

// A cover the caller shows itself (the browser's overlay) is not drawn, and a fade alone draws
// no frame.
TEST_F(frame_renderer_test, a_fade_left_to_the_caller_draws_nothing_of_its_own) {
  t.app().world().register_scene("T", [](engine::scene& s) {
    s.set_reference_resolution({100, 200});
    engine::ui_builder(s).panel("Other", nullptr, engine::layout_rect::fill(),
                                engine::color{0, 0, 1, 1});
  });
  engine::frame_renderer r(t.app());
  r.leave_cover_to_caller(true);
  t.app().run_frame(1.0 / 60);
  const auto before = r.render(100, 200);
  ASSERT_TRUE(t.app().fader().fade_to("T", engine::color::white(), 1));
  t.app().run_frame(0.05);
  EXPECT_GT(t.app().fader().cover_alpha(), 0.0f);
  const auto during = r.render(100, 200);
  EXPECT_EQ(r.frames_drawn(), 1);  // the fade changed no pixel
  EXPECT_EQ(before.pixels(), during.pixels());
  while (t.app().world().active_scene_name() != "T") t.app().run_frame(0.05);
  const auto loaded = r.render(100, 200);
  EXPECT_EQ(r.frames_drawn(), 2);  // the new scene, under the cover, drawn once
  EXPECT_TRUE(at(loaded, 50, 100).near(engine::color{0, 0, 1, 1}, 0.02f));
  r.render(100, 200);
  EXPECT_EQ(r.frames_drawn(), 2);
}

// An image's upcoming sprite is scaled for its place in a frame that draws nothing, changing no
// pixel, and once the image shows it the picture is what a renderer that never prepared it draws.
TEST_F(frame_renderer_test, an_upcoming_sprite_is_prepared_while_the_screen_stands_still) {
  auto* root = t.app().world().active_scene()->objects().front().get();
  engine::ui_builder ui(*t.app().world().active_scene());
  auto& shown = ui.picture("Picture", root, engine::layout_rect::centered(0, 20, 70.5f, 41));
  shown.preserve_aspect = true;
  auto picture = [](engine::color colour) {
    auto tex = std::make_shared<engine::texture>(64, 48);
    tex->fill(colour);
    tex->row(10)[5] = engine::texture::pack(engine::color::black());
    return std::make_shared<engine::sprite>("p", tex);
  };
  shown.sprite = picture(engine::color::red());
  engine::frame_renderer ahead(t.app()), fresh(t.app());
  t.app().run_frame(1.0 / 60);
  const auto first = ahead.render(317, 633);
  const std::size_t cached = ahead.cached_bytes();
  shown.upcoming = picture(engine::color::green());
  const auto still = ahead.render(317, 633);
  EXPECT_EQ(ahead.frames_drawn(), 1);  // nothing to draw
  EXPECT_EQ(first.pixels(), still.pixels());
  EXPECT_GT(ahead.cached_bytes(), cached);  // the next picture, scaled for its place
  shown.sprite = shown.upcoming;
  shown.upcoming.reset();
  t.app().run_frame(1.0 / 60);
  EXPECT_EQ(ahead.render(317, 633).pixels(), fresh.render(317, 633).pixels());
}

TEST_F(frame_renderer_test, prepared_texts_stay_within_their_budget_however_many_were_drawn) {
  engine::frame_renderer r(t.app());
  auto* label = t.app().world().find_by_name("Label")->get_component<engine::text_label>();
  std::size_t after_first = 0;
  for (int i = 0; i < 600; ++i) {  // some 40 MB of text in all
    label->text = "Line number " + std::to_string(i) + " of many, each drawn once";
    r.render(400, 800);
    if (i == 0) after_first = r.cached_bytes();
  }
  EXPECT_GT(after_first, 0u);
  EXPECT_LE(r.cached_bytes(),
            engine::frame_renderer::sprite_budget + engine::frame_renderer::text_budget);
  // The budget is used, not emptied at every turn.
  EXPECT_GT(r.cached_bytes(), engine::frame_renderer::text_budget / 2);
}

TEST(sdl_platform, plays_clips_on_their_source) {
  engine::logger log;
  log.set_echo(false);
  engine::sdl_platform p(log);
  if (!p.has_audio()) GTEST_SKIP() << "no audio device: " << log.lines().back().text;
  // A second of a quiet tone, looped so that it still plays when asked about.
  std::vector<float> tone(22050);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.1f * std::sin(static_cast<float>(i) * 0.1f);
  const auto wav = std::filesystem::path(testing::TempDir()) / "sdl_platform_tone.wav";
  std::string error;
  ASSERT_TRUE(sound::wav_writer::write(wav, tone, 22050, error)) << error;

  engine::audio_clip clip("sfx/tone", wav);
  p.audio_start(1, clip, true, 1.0f);
  EXPECT_EQ(p.playing(1), "sfx/tone");
  EXPECT_EQ(p.playing(2), "");
  EXPECT_EQ(p.decoded_sound_bytes(), 0u);  // looped, it is the music: streamed, not decoded
  p.audio_stop(1);
  EXPECT_EQ(p.playing(1), "");
  p.audio_start(3, clip, false, 1.0f);  // an effect is decoded once and kept
  EXPECT_EQ(p.playing(3), "sfx/tone");
  EXPECT_GT(p.decoded_sound_bytes(), 0u);
  p.audio_stop(3);

  engine::audio_clip missing("sfx/none", "/nonexistent.wav");
  p.audio_start(2, missing, false, 1.0f);
  EXPECT_EQ(p.playing(2), "");
  ASSERT_FALSE(log.lines().empty());
  EXPECT_TRUE(log.lines().back().error);
  EXPECT_NE(log.lines().back().text.find("/nonexistent.wav"), std::string::npos);
  std::filesystem::remove(wav);
}

TEST(sdl_platform, refuses_to_open_what_is_not_a_web_address) {
  engine::logger log;
  log.set_echo(false);
  engine::sdl_platform p(log);
  p.open_url("file:///etc/passwd");
  ASSERT_EQ(p.opened_urls.size(), 1u);
  EXPECT_TRUE(log.lines().back().error);
}

// The children of this process, by state ('Z': ended, never reaped).
std::vector<char> child_states() {
  std::vector<char> out;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;  // not a process
    std::ifstream in(e.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 4 >= stat.size()) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    long parent = 0;
    rest >> state >> parent;
    if (parent == static_cast<long>(::getpid())) out.push_back(state);
  }
  return out;
}

// On a machine where xdg-open cannot open an address (no browser to open it with), the address
// is said once the opener has ended; every opener is reaped, failed or not: none stays defunct.
TEST(sdl_platform, an_address_nothing_could_open_is_said_and_no_opener_stays_defunct) {
  const auto bin = std::filesystem::path(testing::TempDir()) / "sdl_platform_openers";
  std::filesystem::create_directories(bin);
  {
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\ncase \"$1\" in *fails*) exit 3 ;; esac\nexit 0\n";
  }
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  engine::logger log;
  log.set_echo(false);
  std::vector<std::string> said;
  {
    engine::sdl_platform p(log);
    p.open_url("https://fails.example/page");
    p.open_url("https://opens.example/page");
    // Until both openers have ended and been reaped (five seconds at most).
    for (int i = 0; i < 500; ++i) {
      for (auto& u : p.take_unopened()) said.push_back(u);
      if (said.size() == 1 && child_states().empty()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(child_states().empty());
    EXPECT_TRUE(p.take_unopened().empty());  // said once
  }
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(said, std::vector<std::string>{"https://fails.example/page"});
  std::filesystem::remove_all(bin);
}

}  // namespace
