#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/png_codec.h"
#include "tools/picture_maker/backgrounds.h"
#include "tools/picture_maker/contact_sheet.h"
#include "tools/picture_maker/drawings.h"
#include "tools/picture_maker/picture_painter.h"
#include "tools/picture_maker/pictures_file.h"
#include "tools/picture_maker/png_file.h"
#include "tools/picture_maker/raster.h"

namespace {

using pictures::contact_sheet;
using pictures::picture_painter;

bool fonts_installed() {
  return std::filesystem::exists(pictures::emoji_glyphs::default_font) &&
         std::filesystem::exists(contact_sheet::default_font);
}

bool has_line(const std::vector<std::string>& lines, const std::string& start,
              const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind(start, 0) == 0 && line.find(part) != std::string::npos;
  });
}

std::size_t distinct_colours(const engine::texture& img) {
  std::set<std::uint32_t> colours;
  for (const std::uint32_t p : img.pixels()) colours.insert(p & 0xFFFFFFu);
  return colours.size();
}

// One colour channel of a pixel, 0..255.
int channel(const engine::texture& img, int x, int y, int k) {
  return static_cast<int>(img.row(y)[x] >> (8 * k) & 0xFFu);
}

pictures::description koala(const std::string& background) {
  pictures::description d;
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
  const auto file = pictures::pictures_file::parse(text, "pictures.json", problems);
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
  EXPECT_FALSE(pictures::pictures_file::parse("[{\"img\": \"1\",\n", "broken.json", problems));
  EXPECT_TRUE(has_line(problems, "broken.json:", "not valid JSON"));
}

TEST(picture_maker, every_background_paints_a_full_picture_with_its_emoji) {
  if (!fonts_installed()) GTEST_SKIP() << "the emoji and label fonts are not installed";
  picture_painter painter;
  ASSERT_EQ(painter.open_error(), "");
  ASSERT_EQ(pictures::backgrounds::names().size(), 43u);
  // Each name paints one background: a second one of the same name could never be reached.
  const auto& background_names = pictures::backgrounds::names();
  EXPECT_TRUE(std::adjacent_find(background_names.begin(), background_names.end()) ==
              background_names.end());
  for (const std::string& background : pictures::backgrounds::names()) {
    std::vector<std::string> problems;
    const auto with_emoji = painter.paint(koala(background), problems);
    EXPECT_TRUE(problems.empty()) << background << ": " << problems.front();
    ASSERT_EQ(with_emoji.width(), pictures::picture_width);
    ASSERT_EQ(with_emoji.height(), pictures::picture_height);
    ASSERT_EQ(with_emoji.pixels().size(), 640u * 400u);
    EXPECT_GT(distinct_colours(with_emoji), 300u) << background << " looks blank";

    // The emoji sits in the middle: the centre differs from the bare background there.
    auto bare_description = koala(background);
    bare_description.emoji.clear();
    const auto bare = painter.paint(bare_description, problems);
    int changed = 0;
    for (int y = 160; y < 240; ++y) {
      for (int x = 280; x < 360; ++x) {
        int diff = 0;
        for (int k = 0; k < 3; ++k)
          diff += std::abs(channel(with_emoji, x, y, k) - channel(bare, x, y, k));
        if (diff > 30) ++changed;
      }
    }
    EXPECT_GT(changed, 80 * 80 / 2) << background << ": no emoji in the middle";
  }
}

TEST(picture_maker, a_drawing_that_cannot_be_drawn_refuses_its_whole_entry_naming_it) {
  // A drawing is the picture's subject, so unlike a bad shape it costs the entry; each line names
  // the file, the entry's line, its image number and what is wrong.
  struct bad_case {
    const char* drawings;
    const char* message;
  };
  const bad_case cases[] = {
      {R"([{"kind": "bunyip"}])", "drawing 1 is of no known kind \"bunyip\""},
      {R"([{"kind": "uluru"}, {"x": 0.5}])", "drawing 2 needs a kind"},
      {R"([{"kind": "uluru", "x": 1.5}])", "drawing 1 has x outside 0..1"},
      {R"([{"kind": "uluru", "size": 0}])", "drawing 1 has size outside (0..1]"},
      {R"([{"kind": "uluru", "flip": "yes"}])", "drawing 1 has a flip that is not true or false"},
      {R"({"kind": "uluru"})", "\"drawings\" should be a list"},
  };
  for (const bad_case& c : cases) {
    const std::string text =
        std::string("[\n{\"img\": \"10\", \"background\": \"outback\", \"drawings\": ") +
        c.drawings + "}\n]";
    std::vector<std::string> problems;
    const auto file = pictures::pictures_file::parse(text, "pictures.json", problems);
    ASSERT_TRUE(file.has_value()) << c.drawings;
    EXPECT_TRUE(file->pictures.empty()) << c.drawings;
    EXPECT_EQ(file->skipped, 1) << c.drawings;
    EXPECT_TRUE(has_line(problems, "pictures.json:2: img 10: ", c.message))
        << c.drawings << " gave: " << (problems.empty() ? "nothing" : problems.front());
  }

  // A good one needs no emoji, and its emoji, when it has some, go where it says.
  std::vector<std::string> problems;
  const auto file = pictures::pictures_file::parse(
      R"([{"img": "10", "background": "outback", "drawings": [{"kind": "uluru", "x": 0.4,
 "y": 0.7, "size": 0.3, "flip": true}]},
{"img": "76", "background": "bush", "drawings": [{"kind": "bushranger_helmet"}], "emoji": ["🐎"],
 "emoji_at": {"x": 0.8, "y": 0.7, "scale": 0.5}},
{"img": "77", "background": "bush", "emoji": ["🐎"], "emoji_at": {"x": 0.8, "scale": 3}}])",
      "pictures.json", problems);
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->pictures.size(), 2u);
  const auto& rock = file->pictures[0];
  EXPECT_TRUE(rock.emoji.empty());
  ASSERT_EQ(rock.drawings.size(), 1u);
  EXPECT_EQ(rock.drawings[0].kind, "uluru");
  EXPECT_FLOAT_EQ(rock.drawings[0].x, 0.4f);
  EXPECT_FLOAT_EQ(rock.drawings[0].size, 0.3f);
  EXPECT_TRUE(rock.drawings[0].flip);
  ASSERT_TRUE(file->pictures[1].emoji_at.has_value());
  EXPECT_FLOAT_EQ(file->pictures[1].emoji_at->y, 0.7f);
  EXPECT_FLOAT_EQ(file->pictures[1].emoji_at->scale, 0.5f);
  EXPECT_TRUE(
      has_line(problems, "pictures.json:5: img 77: ", "\"emoji_at\" has scale outside (0..2]"));
  EXPECT_EQ(problems.size(), 1u);
}

TEST(picture_maker,
     reads_each_pictures_credit_and_what_it_shows_and_names_a_credit_that_misstates_it) {
  // The credit and the names do not change the drawing, so a fault in them costs no picture; a
  // credit must name the emoji font exactly when the picture draws emoji glyphs.
  std::vector<std::string> problems;
  const auto file = pictures::pictures_file::parse(
      R"([
{"img": "1", "background": "map", "drawings": [], "credit": "Drawing: ours, CC BY 4.0",
 "shows": ["map of australia", "compass rose"]},
{"img": "2", "background": "bush", "emoji": ["🐨"], "credit": "Drawing: ours; emoji: Noto Color Emoji"},
{"img": "3", "background": "bush", "emoji": ["🐨"], "credit": "Drawing: ours, CC BY 4.0"},
{"img": "4", "background": "outback", "drawings": [{"kind": "uluru"}],
 "credit": "Drawing: ours; emoji: Noto Color Emoji", "shows": ["Uluru", "spinifex", ""]},
{"img": "5", "background": "bush", "emoji": ["🐨"], "credit": 7, "shows": "koala"},
{"img": "6", "background": "map", "drawings": [], "emoji": []}
])",
      "pictures.json", problems);
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->pictures.size(), 5u);
  EXPECT_EQ(file->skipped, 1);
  // An empty list of drawings says the background alone is the picture.
  const auto& map = file->pictures[0];
  EXPECT_TRUE(map.drawings.empty() && map.emoji.empty());
  EXPECT_EQ(map.credit, "Drawing: ours, CC BY 4.0");
  EXPECT_EQ(map.shows, (std::vector<std::string>{"map of australia", "compass rose"}));
  EXPECT_EQ(file->pictures[3].shows, std::vector<std::string>{"spinifex"});

  const std::vector<std::string> expected = {
      "pictures.json:5: img 3: the picture draws emoji but its credit does not name Noto Color "
      "Emoji",
      "pictures.json:6: img 4: the credit names Noto Color Emoji but the picture draws no emoji",
      "pictures.json:6: img 4: \"shows\" holds \"Uluru\", not a lowercase name; left out",
      "pictures.json:6: img 4: \"shows\" holds \"\", not a lowercase name; left out",
      "pictures.json:8: img 5: \"credit\" should be a non-empty text; ignored",
      "pictures.json:8: img 5: \"shows\" should be a list of names; ignored",
      "pictures.json:9: img 6: nothing to draw (no emoji, no shapes, no drawings); entry skipped"};
  EXPECT_EQ(problems, expected);
}

// Where a drawing put paint on a flat grey picture: the box of pixels it changed.
struct inked_box {
  int left = pictures::picture_width, top = pictures::picture_height, right = -1, bottom = -1;
};

inked_box ink_of(const pictures::drawing& what) {
  pictures::raster c(pictures::picture_width, pictures::picture_height, pictures::hex(0x808080));
  pictures::dice d(7);
  EXPECT_TRUE(pictures::drawings::draw(what, c, d)) << what.kind;
  inked_box box;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const auto& p = c.at(x, y);
      const float diff = std::abs(p.r - 0.502f) + std::abs(p.g - 0.502f) + std::abs(p.b - 0.502f);
      if (diff < 0.06f) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

TEST(picture_maker, every_drawing_stands_on_its_foot_as_tall_as_its_size_and_mirrors_when_flipped) {
  // The pictures file places each drawing by the middle of its foot and its height; a piece that
  // sank below its foot, rose far above its size or ignored the flip would land wrongly there.
  ASSERT_GE(pictures::drawings::names().size(), 20u);
  const auto& kinds = pictures::drawings::names();
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
  EXPECT_TRUE(std::adjacent_find(kinds.begin(), kinds.end()) == kinds.end())
      << "two drawings share a name, so one of them can never be drawn";
  for (const std::string& kind : pictures::drawings::names()) {
    pictures::drawing what;
    what.kind = kind;
    what.x = 0.5f;
    what.y = 0.8f;
    what.size = 0.25f;
    const float foot = 0.8f * pictures::picture_height, height = 0.25f * pictures::picture_height;
    const float middle = 0.5f * pictures::picture_width;
    const inked_box box = ink_of(what);
    ASSERT_GE(box.right, box.left) << kind << " drew nothing";
    EXPECT_LE(box.bottom, foot + 0.1f * height) << kind << " sinks below its foot";
    EXPECT_GE(box.top, foot - 1.25f * height) << kind << " rises above its size";
    EXPECT_GE(box.top, 0) << kind;
    EXPECT_LE(box.bottom - box.top, 1.35f * height) << kind;
    // It keeps to its own place across the picture: at this size it fits, with the middle of its
    // foot inside what it drew. Only the salt lake reaches across the whole picture.
    if (kind != "salt_lake") {
      EXPECT_GT(box.left, 0) << kind << " runs off the left edge";
      EXPECT_LT(box.right, pictures::picture_width - 1) << kind << " runs off the right edge";
    }
    EXPECT_LT(box.left, middle) << kind;
    EXPECT_GT(box.right, middle) << kind;

    what.flip = true;
    const inked_box mirrored = ink_of(what);
    EXPECT_NEAR(mirrored.left, 2 * middle - box.right - 1, 2) << kind << " ignores the flip";
    EXPECT_NEAR(mirrored.right, 2 * middle - box.left - 1, 2) << kind << " ignores the flip";
    EXPECT_NEAR(mirrored.top, box.top, 1) << kind;
  }
  pictures::raster c(8, 8, pictures::white);
  pictures::dice d(1);
  EXPECT_FALSE(pictures::drawings::draw({"bunyip"}, c, d));
}

TEST(picture_maker, the_shipped_pictures_file_draws_every_question_picture_without_a_problem) {
  std::vector<std::string> problems;
  const auto file = pictures::pictures_file::read(
      std::filesystem::path(SC_SOURCE_DIR) / "assets/pictures/pictures.json", problems);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->skipped, 0);
  EXPECT_TRUE(problems.empty()) << problems.front();
  std::set<std::string> drawn;
  for (const auto& p : file->pictures) drawn.insert(p.img);
  // Every question of the English bank has its picture, and no picture is left without one.
  std::ifstream in(std::filesystem::path(SC_SOURCE_DIR) / "assets/questions/en.json");
  const auto bank = nlohmann::json::parse(in);
  std::set<std::string> asked;
  for (const auto& entry : bank) asked.insert(entry.at("img").get<std::string>());
  EXPECT_EQ(drawn, asked);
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
  EXPECT_EQ(picture.width(), pictures::picture_width);
  EXPECT_EQ(picture.height(), pictures::picture_height);
}

TEST(picture_maker, pictures_survive_a_png_round_trip_and_fill_a_contact_sheet) {
  if (!fonts_installed()) GTEST_SKIP() << "the emoji and label fonts are not installed";
  picture_painter painter;
  std::vector<std::string> problems;
  const auto picture = painter.paint(koala("outback"), problems);

  const auto dir = std::filesystem::path(testing::TempDir()) / "picture_maker_test";
  std::filesystem::create_directories(dir);
  std::string error;
  ASSERT_TRUE(pictures::png_file::write(picture, dir / "14.png", &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "14.png.part"));
  const auto back = engine::png_codec::read_file(dir / "14.png", &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->width(), picture.width());
  EXPECT_EQ(back->height(), picture.height());
  EXPECT_TRUE(back->pixels() == picture.pixels());
  // A file that cannot be written says where, and leaves nothing behind.
  EXPECT_FALSE(pictures::png_file::write(picture, dir / "no-such-folder" / "14.png", &error));
  EXPECT_NE(error.find("no-such-folder/14.png"), std::string::npos) << error;

  contact_sheet sheet_maker;
  ASSERT_EQ(sheet_maker.open_error(), "");
  std::vector<contact_sheet::entry> thumbnails;
  for (int i = 0; i < 12; ++i)
    thumbnails.push_back({std::to_string(i + 1), contact_sheet::thumbnail(picture)});
  ASSERT_EQ(thumbnails.front().picture.width(), contact_sheet::thumbnail_width);
  ASSERT_EQ(thumbnails.front().picture.height(), contact_sheet::thumbnail_height);
  const auto sheet = sheet_maker.draw(thumbnails);
  // Twelve thumbnails make two rows of up to ten.
  EXPECT_GE(sheet.width(), 10 * contact_sheet::thumbnail_width);
  EXPECT_LT(sheet.width(), 12 * contact_sheet::thumbnail_width);
  EXPECT_GE(sheet.height(), 2 * contact_sheet::thumbnail_height);
  EXPECT_LT(sheet.height(), 4 * contact_sheet::thumbnail_height);
  EXPECT_GT(distinct_colours(sheet), 300u);
  ASSERT_TRUE(pictures::png_file::write(sheet, dir / "sheet.png", &error)) << error;
  std::filesystem::remove_all(dir);
}

TEST(picture_maker, a_shape_of_overlapping_parts_is_blended_once_with_exact_soft_edges) {
  pictures::raster c(40, 20, pictures::hex(0x000000));
  // Two bars that overlap, both ending half way across column 12.
  c.add_rect(2, 2, 12.5f, 18);
  c.add_rect(8, 2, 12.5f, 18);
  c.apply_colour(pictures::white, 0.5f);
  EXPECT_NEAR(c.at(5, 10).r, 0.5f, 1e-5f);   // one part
  EXPECT_NEAR(c.at(10, 10).r, 0.5f, 1e-5f);  // both parts, still blended once
  EXPECT_NEAR(c.at(12, 10).r, 0.25f, 1e-5f);
  EXPECT_EQ(c.at(20, 10).r, 0.0f);
  // Painting empties the mask: a second paint with nothing added changes nothing.
  c.apply_colour(pictures::white);
  EXPECT_NEAR(c.at(10, 10).r, 0.5f, 1e-5f);

  // In bytes the picture is opaque, and the dither keeps a flat half grey at 127.5 on average.
  const auto bytes = c.to_texture();
  int sum = 0;
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) {
      sum += channel(bytes, x, y, 0);
      EXPECT_EQ(bytes.row(y)[x] >> 24, 255u);
    }
  EXPECT_EQ(sum, 16 * 255 / 2);
}

}  // namespace
