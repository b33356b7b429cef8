#include "engine/gfx/resources.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
