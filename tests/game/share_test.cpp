#include <gtest/gtest.h>

#include <fstream>

#include "engine/gfx/png_codec.h"
#include "game/game_install.h"
#include "game/home/home_script.h"
#include "tests/engine/test_app.h"

namespace {

TEST(share_game, writes_only_the_pictures_own_region_of_its_atlas_and_overwrites_the_file) {
  testing_support::test_app t;
  install_game(t.app());
  t.app().world().load_scene("IOS_HOME_IPAD");
  auto* home = t.app().world().find_component<home_script>();
  ASSERT_NE(home, nullptr);
  const auto& atlas = *home->sprite->source();
  const auto r = home->sprite->rect();
  ASSERT_GT(atlas.width(), static_cast<int>(r.w));  // it really is packed into a larger texture

  const auto file = t.app().paths().cache_dir / "shared img.png";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "an older file";
  home->share_game();
  auto picture = engine::png_codec::read_file(file);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width(), static_cast<int>(r.w));
  EXPECT_EQ(picture->height(), static_cast<int>(r.h));
  engine::texture region;
  ASSERT_TRUE(atlas.copy_block(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                               static_cast<int>(r.h), region));
  EXPECT_EQ(picture->pixels(), region.pixels());
  ASSERT_EQ(t.platform().shares.size(), 1u);
  EXPECT_EQ(t.platform().shares[0].file, file);
  EXPECT_EQ(t.platform().shares[0].subject, "Download Southern Cross Quiz Game");
}

}  // namespace
