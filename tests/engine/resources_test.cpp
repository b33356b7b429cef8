#include "engine/gfx/resources.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gfx/png_codec.h"
#include "tests/engine/test_app.h"

namespace {

int lines_with(engine::app& a, const std::string& text) {
  int n = 0;
  for (auto& l : a.log().lines()) n += l.error && l.text.find(text) != std::string::npos;
  return n;
}

TEST(resources, a_missing_picture_or_sound_is_said_once_each) {
  testing_support::test_app t;
  auto& res = t.app().resources();
  EXPECT_FALSE(res.has_picture("img/43"));  // asking whether there is one says nothing
  EXPECT_EQ(lines_with(t.app(), "img/43"), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(res.load_sprite("img/43"), nullptr);
    EXPECT_EQ(res.load_sprite("img/44"), nullptr);
    EXPECT_TRUE(res.load_clip("sfx/tap")->file().empty());
  }
  EXPECT_EQ(lines_with(t.app(), "img/43"), 1);
  EXPECT_EQ(lines_with(t.app(), "img/44"), 1);
  EXPECT_EQ(lines_with(t.app(), "sfx/tap"), 1);
}

TEST(resources, a_picture_from_a_file_lives_as_long_as_it_is_drawn_and_one_made_in_code_stays) {
  testing_support::test_app t;
  const auto assets = t.dir() / "assets";
  std::filesystem::create_directories(assets / "img");
  ASSERT_TRUE(engine::png_codec::write_file(engine::texture(8, 8, "x"), assets / "img/7.png"));
  engine::resources res({assets}, t.app().log());
  std::weak_ptr<const engine::texture> decoded;
  {
    auto held = res.load_sprite("img/7");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(res.load_sprite("img/7"), held);  // read once while it is in use
    EXPECT_EQ(res.live_file_pictures(), 1u);
    decoded = held->source();
  }
  EXPECT_TRUE(decoded.expired());  // the level that drew it is gone, and so is the picture
  EXPECT_EQ(res.live_file_pictures(), 0u);
  EXPECT_NE(res.load_sprite("img/7"), nullptr);  // and it is read again when next asked for

  res.add_sprite("ui/made", std::make_shared<engine::sprite>(
                                "ui/made", std::make_shared<engine::texture>(4, 4, "made")));
  const auto* made = res.load_sprite("ui/made").get();
  EXPECT_EQ(res.load_sprite("ui/made").get(), made);
}

// A PNG whose header claims `w` x `h` RGBA pixels, with a few bytes of image data.
std::vector<std::uint8_t> png_header_only(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto be32 = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
  };
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    be32(static_cast<std::uint32_t>(data.size()));
    const std::size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    be32(static_cast<std::uint32_t>(
        crc32(0, out.data() + from, static_cast<uInt>(out.size() - from))));
  };
  std::vector<std::uint8_t> ihdr;
  for (std::uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, no interlace
  chunk("IHDR", ihdr);
  std::vector<std::uint8_t> rows(64, 0), data(128);
  uLongf packed = data.size();
  compress(data.data(), &packed, rows.data(), rows.size());
  data.resize(packed);
  chunk("IDAT", data);
  chunk("IEND", {});
  return out;
}

// A header may claim any size: past the bound the picture is refused before a pixel is kept,
// said with its file, and nothing is drawn for it.
TEST(resources, a_picture_whose_header_claims_too_many_pixels_is_refused_with_a_line) {
  struct claim {
    std::uint32_t w, h;
  };
  for (const claim c : {claim{1000000, 1000000}, claim{20000, 10}, claim{5000, 5000}}) {
    const std::string size = std::to_string(c.w) + " x " + std::to_string(c.h);
    SCOPED_TRACE(size);
    testing_support::test_app t;
    const auto assets = t.dir() / "assets";
    std::filesystem::create_directories(assets / "img");
    const auto bytes = png_header_only(c.w, c.h);
    std::ofstream(assets / "img/7.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    std::string error;
    EXPECT_FALSE(engine::png_codec::decode(bytes, &error));
    EXPECT_NE(error.find(size), std::string::npos) << error;
    engine::resources res({assets}, t.app().log());
    EXPECT_EQ(res.load_sprite("img/7"), nullptr);
    EXPECT_EQ(lines_with(t.app(), "picture img/7 skipped: " + (assets / "img/7.png").string() +
                                      ": its header claims " + size + " pixels"),
              1);
  }
}

// Pictures and files that come later, answered by the test.
struct test_fetcher : engine::asset_fetcher {
  std::vector<std::string> pictures_asked, files_asked;
  std::vector<arrival> waiting;
  status file_status(const std::string& relative) const override {
    return relative == "questions/de.json" || relative == "sfx/tap.wav" ? status::coming
                                                                        : status::unknown;
  }
  status want_file(const std::string& relative) override {
    files_asked.push_back(relative);
    return file_status(relative);
  }
  bool has_picture(const std::string& name) const override { return name.rfind("img/", 0) == 0; }
  void want_picture(const std::string& name) override { pictures_asked.push_back(name); }
  std::vector<arrival> take_arrivals() override { return std::exchange(waiting, {}); }
};

TEST(resources, a_picture_that_comes_later_is_drawn_as_nothing_until_it_comes) {
  testing_support::test_app t;
  test_fetcher fetcher;
  engine::resources res({t.dir() / "assets"}, t.app().log());
  res.fetch_through(&fetcher);
  EXPECT_TRUE(res.has_picture("img/5"));
  auto shown = res.load_sprite("img/5");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->source()->width(), 0);
  EXPECT_EQ(res.load_sprite("img/5"), shown);  // asked once
  EXPECT_EQ(fetcher.pictures_asked, std::vector<std::string>{"img/5"});

  fetcher.waiting.push_back({"img/5", engine::texture(6, 3), ""});
  fetcher.waiting.push_back({"img/9", engine::texture(6, 3), ""});  // never asked for: dropped
  EXPECT_EQ(res.settle(), 1);
  EXPECT_EQ(shown->source()->width(), 6);
  EXPECT_EQ(shown->rect().h, 3);

  // One that could not be had says why, and is fetched again when next asked for.
  auto failed = res.load_sprite("img/6");
  fetcher.waiting.push_back({"img/6", std::nullopt, "HTTP 404"});
  EXPECT_EQ(res.settle(), 0);
  EXPECT_EQ(lines_with(t.app(), "picture img/6 could not be had (HTTP 404)"), 1);
  EXPECT_NE(res.load_sprite("img/6"), failed);
  EXPECT_EQ(fetcher.pictures_asked.back(), "img/6");
  EXPECT_EQ(fetcher.pictures_asked.size(), 3u);
}

TEST(resources, pictures_asked_ahead_are_kept_until_drawn_and_only_the_last_few) {
  testing_support::test_app t;
  test_fetcher fetcher;
  engine::resources res({t.dir() / "assets"}, t.app().log());
  res.will_draw("img/1");  // without a fetcher a picture is read when first drawn
  EXPECT_EQ(res.live_file_pictures(), 0u);
  res.fetch_through(&fetcher);
  for (int i = 1; i <= 5; ++i) res.will_draw("img/" + std::to_string(i));
  EXPECT_EQ(fetcher.pictures_asked.size(), 5u);
  EXPECT_EQ(res.live_file_pictures(), 3u);
  fetcher.waiting.push_back({"img/5", engine::texture(2, 2), ""});
  res.settle();
  // The next question's sprite is the one kept, with its picture.
  auto next = res.load_sprite("img/5");
  EXPECT_EQ(next->source()->width(), 2);
  EXPECT_EQ(fetcher.pictures_asked.size(), 5u);
}

TEST(resources, a_file_that_comes_later_is_asked_for_and_a_sound_plays_from_where_it_will_be) {
  testing_support::test_app t;
  test_fetcher fetcher;
  const auto assets = t.dir() / "assets";
  engine::resources res({assets}, t.app().log());
  EXPECT_EQ(res.want_file("questions/de.json"), engine::asset_fetcher::status::unknown);
  res.fetch_through(&fetcher);
  EXPECT_EQ(res.file_status("questions/de.json"), engine::asset_fetcher::status::coming);
  EXPECT_EQ(res.want_file("questions/de.json"), engine::asset_fetcher::status::coming);
  EXPECT_EQ(res.load_clip("sfx/tap")->file(), assets / "sfx/tap.wav");
  EXPECT_EQ(lines_with(t.app(), "sfx/tap"), 0);
  EXPECT_TRUE(res.load_clip("sfx/wrong")->file().empty());  // one that never comes is said
  EXPECT_EQ(lines_with(t.app(), "sfx/wrong"), 1);
  std::filesystem::create_directories(assets / "questions");
  std::ofstream(assets / "questions/de.json") << "[]";
  EXPECT_EQ(res.want_file("questions/de.json"), engine::asset_fetcher::status::here);
  EXPECT_EQ(fetcher.files_asked, std::vector<std::string>{"questions/de.json"});
}

}  // namespace
