#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/backends/sdl/frame_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/ui_layout.h"
#include "game/game_install.h"
#include "game/home/home_script.h"
#include "game/online/leaderboard_class.h"
#include "game/online/scoreboard_callbacks.h"
#include "game/shell/ui_art.h"
#include "tests/engine/test_app.h"

namespace {

engine::color pixel(const engine::texture& t, int x, int y) {
  const auto p = t.row(y)[x];
  return {(p & 0xFF) / 255.0f, (p >> 8 & 0xFF) / 255.0f, (p >> 16 & 0xFF) / 255.0f,
          (p >> 24) / 255.0f};
}

// Where each shown object lies, in reference units (y up), on a screen of w x h pixels.
struct placed {
  std::vector<engine::placed_object> list;
  const engine::ui_rect* of(const std::string& name) const {
    for (auto& p : list)
      if (p.object->name() == name) return &p.rect;
    return nullptr;
  }
};
placed layout_of(engine::app& a, float w, float h) {
  return {engine::ui_layout::draw_list(a.world(), engine::ui_layout::root_size(a.world(), w, h))};
}

class home_look : public ::testing::Test {
 protected:
  void open(const char* scene) {
    install_game(t.app());
    t.app().world().load_scene(scene);
    t.app().run_frame(1.0 / 60);
    home = t.app().world().find_component<home_script>();
    ASSERT_NE(home, nullptr);
  }
  testing_support::test_app t;
  home_script* home = nullptr;
};

TEST(home_emblem, fills_the_band_under_the_header_and_the_buttons_stay_centred) {
  struct variant {
    const char* scene;
    float w, h;
  };
  for (auto v : {variant{"ANDROID_HOME", 1080, 1920}, variant{"ANDROID_HOME", 1080, 2400},
                 variant{"IOS_HOME_IPAD", 1536, 2048}}) {
    SCOPED_TRACE(std::string(v.scene) + " " + std::to_string(static_cast<int>(v.h)));
    testing_support::test_app fresh;
    install_game(fresh.app());
    fresh.app().world().load_scene(v.scene);
    auto* emblem_object = fresh.app().world().find_by_name("Emblem");
    ASSERT_NE(emblem_object, nullptr);
    auto* emblem = emblem_object->get_component<engine::image>();
    auto* own = fresh.app().world().find_component<home_script>();
    ASSERT_TRUE(emblem && emblem->sprite);
    EXPECT_EQ(emblem->sprite, own->sprite);  // the share picture's art
    const auto l = layout_of(fresh.app(), v.w, v.h);
    const auto *band = l.of("Emblem"), *header = l.of("Header"), *block = l.of("MainBlock"),
               *panel = l.of("SelectionPanel");
    ASSERT_TRUE(band && header && block && panel);
    EXPECT_LE(band->y1, header->y0);
    EXPECT_GE(band->y0, block->y1);
    EXPECT_GT(band->h(), 0.6f * (header->y0 - block->y1));
    EXPECT_NEAR((block->y0 + block->y1) / 2, (panel->y0 + panel->y1) / 2, 0.01f);
  }
}

// A browser page cannot close itself: there the home menu offers no Exit (which only reloaded
// the page), and the music credit takes the row; where the app can end itself, both stand there.
TEST(home_exit, only_an_app_that_can_end_itself_offers_exit) {
  for (bool quits : {true, false}) {
    SCOPED_TRACE(quits ? "desktop" : "browser");
    testing_support::test_app fresh;
    fresh.platform().quits = quits;
    install_game(fresh.app());
    fresh.app().world().load_scene("ANDROID_HOME");
    const auto l = layout_of(fresh.app(), 1080, 1920);
    EXPECT_EQ(l.of("ExitButton") != nullptr, quits);
    const auto *credit = l.of("MusicCreditButton"), *board = l.of("LeaderboardButton");
    ASSERT_TRUE(credit && board);
    if (quits)
      EXPECT_LT(credit->w(), board->w() * 0.6f);
    else
      EXPECT_NEAR(credit->w(), board->w(), 0.5f);
  }
}

TEST_F(home_look, a_locked_level_is_greyed_under_a_solid_lock_and_an_open_one_is_not) {
  open("ANDROID_HOME");
  engine::prefs().set_int("NP_unlock_level", 2);
  home->show_level_screen();
  engine::frame_renderer r(t.app());
  const auto shot = r.render(1080, 1920);
  const auto l = layout_of(t.app(), 1080, 1920);
  auto middle = [&](const char* name) {
    const auto* rect = l.of(name);
    EXPECT_NE(rect, nullptr) << name;
    // A point left of the caption, clear of its letters and of the lock in the corner.
    return pixel(shot, static_cast<int>(rect->x0 + 14),
                 static_cast<int>(1920 - (rect->y0 + rect->y1) / 2));
  };
  auto spread = [](engine::color c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
  };
  const auto open_level = middle("LevelButton2"), locked = middle("LevelButton3");
  EXPECT_GT(spread(open_level), 0.3f);
  EXPECT_LT(spread(locked), 0.15f);
  EXPECT_GT(locked.g, 0.4f);
  // The lock's body is solid, not half see-through.
  auto lock = ui_art::get(t.app().resources(), "lock");
  const auto rect = lock->rect();
  EXPECT_EQ(pixel(*lock->source(), static_cast<int>(rect.x) + 80, static_cast<int>(rect.y) + 200).a,
            1.0f);
}

TEST_F(home_look, leaderboard_rows_print_whole_scores_as_digits_and_mark_the_players_row) {
  open("IOS_HOME_IPAD");
  auto* lb = leaderboard_class::of_shell();
  struct row {
    double score;
    const char* shown;
  };
  const row rows[] = {
      {100000, "100000"},      {1000000, "1000000"}, {1e20, "100000000000000000000"},
      {12.5, "12.5"},          {0.1, "0.1"},         {0, "0"},
      {123456.75, "123456.75"}};
  services::game_record record{"QuizBoard", {}};
  std::string expected;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const bool ada = i == 4;
    record.scores.push_back({ada ? "Ada| 12" : "Bo| 3", rows[i].score});
    // The name column: the display name padded to 11 characters, then 13 spaces.
    expected += std::to_string(i + 1) + "- " + (ada ? "Ada" : "Bo ") + std::string(8 + 13, ' ') +
                rows[i].shown + "\n";
  }
  struct player {
    const char* name;
    int marked;
  };
  for (auto p : {player{"Ada| 12", 4}, player{"Bo| 3", 0}, player{"5891", -1}, player{"", -1}}) {
    SCOPED_TRACE(p.name);
    engine::prefs().set_string("name", p.name);
    leaderboard_list_class(lb->display_txt).OnSuccess(record);
    EXPECT_EQ(lb->display_txt->text, expected);
    EXPECT_EQ(lb->display_txt->highlight_line, p.marked);
  }
  leaderboard_list_class(lb->display_txt).OnException("down");
  EXPECT_EQ(lb->display_txt->highlight_line, -1);
}

TEST_F(home_look, the_leaderboard_fills_the_panels_width_and_shows_the_players_row) {
  open("IOS_HOME_IPAD");
  auto* lb = leaderboard_class::of_shell();
  engine::prefs().set_string("name", "Ada| 12");
  lb->leaderboard_panel->set_active(true);
  leaderboard_list_class(lb->display_txt)
      .OnSuccess({"QuizBoard", {{"Christopher| 1", 88}, {"Bo| 3", 70}, {"Ada| 12", 41}}});
  engine::frame_renderer r(t.app());
  const auto shot = r.render(1536, 2048);
  const auto shown = layout_of(t.app(), 1536, 2048);
  const auto* text = shown.of("LeaderboardText");
  ASSERT_NE(text, nullptr);
  const int x0 = static_cast<int>(text->x0), x1 = static_cast<int>(text->x1);
  const int top = static_cast<int>(2048 - text->y1), bottom = static_cast<int>(2048 - text->y0);
  int ink_left = x1, ink_right = x0, band_top = bottom, band_bottom = top;
  for (int y = top; y < bottom; ++y) {
    int gold = 0;
    for (int x = x0; x < x1; ++x) {
      const auto c = pixel(shot, x, y);
      if (c.r < 0.4f) {
        ink_left = std::min(ink_left, x);
        ink_right = std::max(ink_right, x);
      }
      gold += c.b < 0.85f && c.r > 0.9f;  // the band's gold over the white card
    }
    // A line of the band: gold across most of the list's width.
    if (gold > (x1 - x0) / 2) {
      band_top = std::min(band_top, y);
      band_bottom = std::max(band_bottom, y);
    }
  }
  EXPECT_GT(static_cast<float>(ink_right - ink_left), 0.85f * static_cast<float>(x1 - x0));
  ASSERT_LT(band_top, band_bottom);
  // The third row, counted in rows of the band's own height from the top of the list.
  const float row = static_cast<float>(band_bottom - band_top + 1);
  EXPECT_NEAR(static_cast<float>(band_top - top) / row, 2.0f, 0.25f);
}

}  // namespace
