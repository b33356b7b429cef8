#include "engine/gfx/resources.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
