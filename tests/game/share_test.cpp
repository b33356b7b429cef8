#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/gfx/png_codec.h"
#include "engine/platform/platform_info.h"
#include "engine/ui/text_label.h"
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

// The store pages are for the stores' apps: a game played in a browser page sends the page's own
// address. Where the share goes to the clipboard (no share sheet), the player is told so; a
// phone's sheet says it for itself.
TEST(share_game, a_browser_page_sends_its_own_address_and_the_clipboard_is_said) {
  const struct {
    const char* device;
    const char* page;
    const char* sent;
    bool told;
  } cases[] = {
      {"desktop", "", "https://apps.example/dev", true},
      {"android-phone", "", "https://play.example/dev", false},
      {"desktop", "https://quiz.example/play/", "https://quiz.example/play/", true},
      {"iphone", "https://quiz.example/play/", "https://quiz.example/play/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.page);
    testing_support::test_app t;
    t.app().settings().set("ios_store_url", "https://apps.example/dev");
    t.app().settings().set("android_store_url", "https://play.example/dev");
    t.platform().device() = *engine::platform_info::profile(c.device);
    t.platform().page_address = c.page;
    install_game(t.app());
    t.app().world().load_scene("ANDROID_HOME");
    t.app().world().find_component<home_script>()->share_game();
    ASSERT_EQ(t.platform().shares.size(), 1u);
    EXPECT_EQ(t.platform().shares[0].text, c.sent);
    auto* notice = t.app().world().find_by_name("NoticeText");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->active_in_hierarchy(), c.told);
    if (c.told) {
      EXPECT_EQ(notice->get_component<engine::text_label>()->text, "Copied to the clipboard");
    }
  }
}

}  // namespace
