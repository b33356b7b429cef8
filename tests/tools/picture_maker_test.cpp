#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/sdl/picture_painter.h"

namespace {

using engine::picture_painter;

bool fonts_installed() {
  const picture_painter::font_paths fonts;
  return std::filesystem::exists(fonts.emoji) && std::filesystem::exists(fonts.label);
}

bool has_line(const std::vector<std::string>& lines, const std::string& start,
              const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind(start, 0) == 0 && line.find(part) != std::string::npos;
  });
}

std::size_t distinct_colours(const picture_painter::image& img) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    colours.insert(static_cast<std::uint32_t>(img.rgba[i]) << 16 |
                   static_cast<std::uint32_t>(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
  }
  return colours.size();
}

picture_painter::description koala(const std::string& background) {
  picture_painter::description d;
  d.img = "14";
  d.background = background;
  d.emoji = {"\xF0\x9F\x90\xA8"};  // koala
  d.origin = "test.json:1";
  return d;
}

TEST(picture_maker, reads_good_entries_and_skips_bad_ones_naming_where_they_are) {
  const std::string text = R"([
{"img": "7", "subject": "Skyline by a river", "background": "city", "emoji": ["🌇", "🦢"],
 "shapes": [{"kind": "circle", "color": "#FF8800", "x": 0.2, "y": 0.3, "w": 0.1, "h": 0.1}]},
{"img": "8", "background": "volcano", "emoji": ["🌋"]},
{"background": "city", "emoji": ["🌇"]},
{"img": "9", "background": "reef", "emoji": ["🐠"], "shapes": [{"kind": "blob", "color": "#123456"}]}
])";
  std::vector<std::string> problems;
  const auto file = picture_painter::parse(text, "pictures.json", problems);
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->pictures.size(), 2u);
  EXPECT_EQ(file->skipped, 2);

  const auto& city = file->pictures[0];
  EXPECT_EQ(city.img, "7");
  EXPECT_EQ(city.background, "city");
  EXPECT_EQ(city.subject, "Skyline by a river");
  EXPECT_EQ(city.emoji.size(), 2u);
  EXPECT_EQ(city.origin, "pictures.json:2");
  ASSERT_EQ(city.shapes.size(), 1u);
  EXPECT_EQ(city.shapes[0].kind, "circle");
  EXPECT_EQ(city.shapes[0].r, 0xFF);
  EXPECT_EQ(city.shapes[0].g, 0x88);
  EXPECT_EQ(city.shapes[0].b, 0x00);
  EXPECT_FLOAT_EQ(city.shapes[0].x, 0.2f);

  // A bad shape costs only the shape, not the picture.
  EXPECT_EQ(file->pictures[1].img, "9");
  EXPECT_TRUE(file->pictures[1].shapes.empty());

  EXPECT_TRUE(has_line(problems, "pictures.json:4: img 8:", "unknown background \"volcano\""));
  EXPECT_TRUE(has_line(problems, "pictures.json:5:", "no \"img\""));
  EXPECT_TRUE(has_line(problems, "pictures.json:6: img 9:", "shape 1"));

  problems.clear();
  EXPECT_FALSE(picture_painter::parse("[{\"img\": \"1\",\n", "broken.json", problems));
  EXPECT_TRUE(has_line(problems, "broken.json:", "not valid JSON"));
}

TEST(picture_maker, every_background_paints_a_full_picture_with_its_emoji) {
  if (!fonts_installed()) GTEST_SKIP() << "the emoji and label fonts are not installed";
  picture_painter painter;
  ASSERT_EQ(painter.open_error(), "");
  ASSERT_EQ(picture_painter::backgrounds().size(), 20u);
  for (const std::string& background : picture_painter::backgrounds()) {
    std::vector<std::string> problems;
    const auto with_emoji = painter.paint(koala(background), problems);
    EXPECT_TRUE(problems.empty()) << background << ": " << problems.front();
    ASSERT_EQ(with_emoji.width, picture_painter::picture_width);
    ASSERT_EQ(with_emoji.height, picture_painter::picture_height);
    ASSERT_EQ(with_emoji.rgba.size(), 640u * 400u * 4u);
    EXPECT_GT(distinct_colours(with_emoji), 300u) << background << " looks blank";

    // The emoji sits in the middle: the centre differs from the bare background there.
    auto bare_description = koala(background);
    bare_description.emoji.clear();
    const auto bare = painter.paint(bare_description, problems);
    int changed = 0;
    for (int y = 160; y < 240; ++y) {
      for (int x = 280; x < 360; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4;
        const int diff = std::abs(with_emoji.rgba[i] - bare.rgba[i]) +
                         std::abs(with_emoji.rgba[i + 1] - bare.rgba[i + 1]) +
                         std::abs(with_emoji.rgba[i + 2] - bare.rgba[i + 2]);
        if (diff > 30) ++changed;
      }
    }
    EXPECT_GT(changed, 80 * 80 / 2) << background << ": no emoji in the middle";
  }
}

TEST(picture_maker, an_emoji_the_font_lacks_is_left_out_with_the_image_number) {
  if (!fonts_installed()) GTEST_SKIP() << "the emoji and label fonts are not installed";
  picture_painter painter;
  auto d = koala("bush");
  d.img = "42";
  d.emoji.insert(d.emoji.begin(), "\xEE\x80\x80");  // U+E000, private use
  std::vector<std::string> problems;
  const auto picture = painter.paint(d, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(has_line(problems, "test.json:1: img 42:", "U+E000"));
  EXPECT_EQ(picture.width, picture_painter::picture_width);
  EXPECT_EQ(picture.height, picture_painter::picture_height);
}

TEST(picture_maker, pictures_survive_a_png_round_trip_and_fill_a_contact_sheet) {
  if (!fonts_installed()) GTEST_SKIP() << "the emoji and label fonts are not installed";
  picture_painter painter;
  std::vector<std::string> problems;
  const auto picture = painter.paint(koala("outback"), problems);

  const auto dir = std::filesystem::path(testing::TempDir()) / "picture_maker_test";
  std::filesystem::create_directories(dir);
  std::string error;
  ASSERT_TRUE(picture_painter::write_png(picture, dir / "14.png", &error)) << error;
  const auto back = picture_painter::read_png(dir / "14.png", &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->width, picture.width);
  EXPECT_EQ(back->height, picture.height);
  EXPECT_TRUE(back->rgba == picture.rgba);

  std::vector<picture_painter::labelled_image> pictures;
  for (int i = 0; i < 12; ++i) {
    pictures.push_back(
        {std::to_string(i + 1), picture_painter::resize(picture, picture_painter::thumbnail_width,
                                                        picture_painter::thumbnail_height)});
  }
  const auto sheet = painter.contact_sheet(pictures);
  // Twelve thumbnails make two rows of up to ten.
  EXPECT_GE(sheet.width, 10 * picture_painter::thumbnail_width);
  EXPECT_LT(sheet.width, 12 * picture_painter::thumbnail_width);
  EXPECT_GE(sheet.height, 2 * picture_painter::thumbnail_height);
  EXPECT_LT(sheet.height, 4 * picture_painter::thumbnail_height);
  EXPECT_GT(distinct_colours(sheet), 300u);
  ASSERT_TRUE(picture_painter::write_png(sheet, dir / "sheet.png", &error)) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
