#include "engine/backends/sdl/font_rasteriser.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(font_rasteriser, a_line_of_text_comes_in_its_colour_with_coverage_as_alpha) {
  const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << dejavu << " is not installed";
  engine::font_rasteriser font(dejavu, 13);
  ASSERT_EQ(font.open_error(), "");
  EXPECT_TRUE(font.has_glyph('A'));
  EXPECT_FALSE(font.has_glyph(0xE000));  // private use

  const auto line = font.text("Hi", 20, engine::color::red());
  ASSERT_TRUE(line.has_value());
  int inked = 0, clear = 0, off_colour = 0;
  for (const std::uint32_t p : line->pixels()) {
    if (p >> 24 == 0) {
      ++clear;
    } else {
      ++inked;
      off_colour += (p & 0xFFFFFFu) != 0x0000FFu;  // red in the texture's byte order
    }
  }
  EXPECT_GT(inked, 20);
  EXPECT_GT(clear, inked);
  EXPECT_EQ(off_colour, 0);
  EXPECT_FALSE(font.text("", 20, engine::color::red()).has_value());
}

TEST(font_rasteriser, a_font_that_does_not_open_says_why_and_draws_nothing) {
  engine::font_rasteriser font("/nonexistent/font.ttf", 13);
  EXPECT_NE(font.open_error(), "");
  EXPECT_FALSE(font.has_glyph('A'));
  EXPECT_FALSE(font.glyph('A', engine::color::white()).has_value());
  EXPECT_FALSE(font.text("A", 13, engine::color::white()).has_value());
}

}  // namespace
