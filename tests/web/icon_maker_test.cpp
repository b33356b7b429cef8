#include "tools/web/icon_maker.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/gfx/png_codec.h"

namespace {

TEST(icon_maker_test, a_block_scaled_to_a_square) {
  // Left half red, right half blue, in an 8 x 4 picture; the block is its right 4 x 4.
  engine::texture source(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) source.row(y)[x] = x < 4 ? 0xFF0000FFu : 0xFFFF0000u;
  const auto icon = icon_maker::scaled(source, 4, 0, 4, 4, 16);
  ASSERT_EQ(icon.width(), 16);
  ASSERT_EQ(icon.height(), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(icon.row(y)[x], 0xFFFF0000u) << x << "," << y;
}

// A launcher crops a maskable icon to a shape of its own: no corner of the picture's own rounded
// frame (here the outer pixels) may show.
TEST(icon_maker_test, a_maskable_icon_fills_its_square) {
  engine::texture source(50, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x)
      source.row(y)[x] = x < 3 || y < 3 || x > 46 || y > 46 ? 0x00FFFFFFu : 0xFF5A2014u;
  const auto icon = icon_maker::maskable(source, 0, 0, 50, 50, 100);
  ASSERT_EQ(icon.width(), 100);
  for (const auto& [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}, {50, 50}})
    EXPECT_EQ(icon.row(y)[x], 0xFF5A2014u) << x << "," << y;
}

TEST(icon_maker_test, the_icons_are_the_share_picture) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("web-icons-" + std::to_string(::getpid()));
  std::string error;
  ASSERT_TRUE(icon_maker::write_all(dir, &error)) << error;
  for (const auto& [file, size] : {std::pair{"icon-192.png", 192},
                                   {"icon-512.png", 512},
                                   {"icon-maskable-512.png", 512},
                                   {"apple-touch-icon.png", 180}}) {
    auto icon = engine::png_codec::read_file(dir / file, nullptr);
    ASSERT_TRUE(icon) << file;
    EXPECT_EQ(icon->width(), size) << file;
    EXPECT_EQ(icon->height(), size) << file;
    // The night sky's navy in the middle's surroundings, not an empty picture.
    const std::uint32_t corner = icon->row(size / 2)[size / 10];
    EXPECT_EQ(corner >> 24, 0xFFu) << file;
  }
  std::filesystem::remove_all(dir);
}

// The desktop's icons: one per size of the hicolor theme, each the whole picture at that size.
TEST(icon_maker_test, the_desktop_icons_fill_the_hicolor_sizes) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("hicolor-icons-" + std::to_string(::getpid()));
  std::string error;
  ASSERT_TRUE(icon_maker::write_hicolor(dir, "southern-cross", &error)) << error;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const auto file =
        dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "southern-cross.png";
    auto icon = engine::png_codec::read_file(file, nullptr);
    ASSERT_TRUE(icon) << file;
    EXPECT_EQ(icon->width(), size) << file;
    EXPECT_EQ(icon->height(), size) << file;
    EXPECT_EQ(icon->row(size / 2)[size / 10] >> 24, 0xFFu) << file;  // the sky, not nothing
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
