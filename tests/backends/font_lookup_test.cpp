// Fonts come from fontconfig wherever the system keeps them, with the DejaVu files as the fallback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/backends/sdl/font_lookup.h"
#include "engine/backends/sdl/font_rasteriser.h"
#include "engine/backends/sdl/frame_renderer.h"
#include "engine/ui/ui_builder.h"
#include "tests/engine/test_app.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

const std::filesystem::path dejavu_dir = "/usr/share/fonts/truetype/dejavu";

// Points fontconfig at a configuration of its own, which sees only the fonts put in its folder,
// for as long as it lives.
class font_folder {
 public:
  font_folder() {
    std::filesystem::create_directories(dir_ / "fonts");
    std::ofstream(dir_ / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
        << "<fontconfig><dir>" << (dir_ / "fonts").string() << "</dir></fontconfig>\n";
    if (const char* was = std::getenv("FONTCONFIG_FILE")) before_ = was;
    ::setenv("FONTCONFIG_FILE", (dir_ / "fonts.conf").c_str(), 1);
  }
  ~font_folder() {
    if (before_)
      ::setenv("FONTCONFIG_FILE", before_->c_str(), 1);
    else
      ::unsetenv("FONTCONFIG_FILE");
  }
  // Only this font from now on, under a name that says nothing of what it is; none without one.
  std::filesystem::path only(const std::filesystem::path& font = {}) {
    for (auto& e : std::filesystem::directory_iterator(dir_ / "fonts"))
      std::filesystem::remove(e.path());
    if (font.empty()) return {};
    std::filesystem::copy_file(font, dir_ / "fonts" / "face.ttf");
    return dir_ / "fonts" / "face.ttf";
  }

 private:
  fixtures::scratch_dir dir_{"sc-fonts"};
  std::optional<std::string> before_;
};

// A screen with one label of "iiii..." in the regular face.
void narrow_letters_scene(engine::app& a) {
  a.world().register_scene("S", [](engine::scene& s) {
    s.set_reference_resolution({400, 100});
    engine::ui_builder ui(s);
    auto& root = ui.panel("Root", nullptr, engine::layout_rect::fill(), engine::color::white());
    ui.label("Label", &root, engine::layout_rect::fill(), "iiiiiiiiii", 30, engine::color::black());
  });
  a.world().load_scene("S");
}

// How many pixel columns of a screenful of "iiii..." in the regular face hold ink.
int inked_columns(engine::app& a) {
  engine::frame_renderer r(a);
  const auto shot = r.render(400, 100);
  int columns = 0;
  for (int x = 0; x < shot.width(); ++x) {
    bool ink = false;
    for (int y = 0; y < shot.height(); ++y) ink = ink || (shot.row(y)[x] & 0xFF) < 128;
    columns += ink;
  }
  return columns;
}

TEST(font_lookup, the_renderer_draws_with_the_face_that_fontconfig_offers) {
  for (const char* f : {"DejaVuSans.ttf", "DejaVuSansMono.ttf"})
    if (!std::filesystem::exists(dejavu_dir / f)) GTEST_SKIP() << f << " is not installed";
  testing_support::test_app t;
  t.app().world().register_scene("S", [](engine::scene& s) {
    s.set_reference_resolution({400, 100});
    engine::ui_builder ui(s);
    auto& root = ui.panel("Root", nullptr, engine::layout_rect::fill(), engine::color::white());
    ui.label("Label", &root, engine::layout_rect::fill(), "iiiiiiiiii", 30, engine::color::black());
  });
  t.app().world().load_scene("S");
  font_folder fonts;
  fonts.only(dejavu_dir / "DejaVuSans.ttf");
  const int proportional = inked_columns(t.app());
  fonts.only(dejavu_dir / "DejaVuSansMono.ttf");
  const int monospaced = inked_columns(t.app());
  // A monospaced "i" is as wide as an "m": the same text reaches much further.
  EXPECT_GT(proportional, 0);
  EXPECT_GT(monospaced, proportional * 3 / 2);
}

// Where the system has no DejaVu (fontconfig knows no font at all, or only another family), the
// renderer draws with the faces the game carries in its assets. The game's copy here is told apart
// from the system's DejaVu Sans by being the monospaced face under the regular face's name.
TEST(font_lookup, without_the_systems_dejavu_the_game_draws_with_its_own_faces) {
  for (const char* f : {"DejaVuSans.ttf", "DejaVuSansMono.ttf"})
    if (!std::filesystem::exists(dejavu_dir / f)) GTEST_SKIP() << f << " is not installed";
  font_folder fonts;
  const auto drawn = [](const std::filesystem::path& own_regular) {
    fixtures::scratch_dir assets("sc-own-fonts");
    std::filesystem::create_directories(assets.path() / "fonts");
    std::filesystem::copy_file(own_regular, assets.path() / "fonts" / "DejaVuSans.ttf");
    testing_support::test_app t({}, {assets.path()});
    narrow_letters_scene(t.app());
    return inked_columns(t.app());
  };
  fonts.only();
  const int no_font_at_all = drawn(dejavu_dir / "DejaVuSansMono.ttf");
  fonts.only(dejavu_dir / "DejaVuSansMono.ttf");
  const int another_family = drawn(dejavu_dir / "DejaVuSans.ttf");
  EXPECT_GT(another_family, 0);
  EXPECT_GT(no_font_at_all, another_family * 3 / 2);  // the copy (monospaced) was drawn with
}

TEST(font_lookup, a_font_file_not_where_it_was_named_is_found_by_its_file_name) {
  if (!std::filesystem::exists(dejavu_dir / "DejaVuSans.ttf"))
    GTEST_SKIP() << "DejaVuSans.ttf is not installed";
  // Another system keeps the same file in another folder.
  engine::font_rasteriser moved("/usr/share/fonts/elsewhere/DejaVuSans.ttf", 13);
  EXPECT_EQ(moved.open_error(), "");
  EXPECT_TRUE(moved.has_glyph('A'));
}

TEST(font_lookup, a_face_is_fontconfigs_match_else_the_fallback_else_none) {
  const auto sans = dejavu_dir / "DejaVuSans.ttf";
  if (!std::filesystem::exists(sans)) GTEST_SKIP() << sans << " is not installed";
  font_folder fonts;
  {
    const auto copy = fonts.only(sans);
    engine::font_lookup lookup;
    EXPECT_EQ(lookup.face("Some Family Nobody Has:bold", "/nonexistent.ttf"), copy);
  }
  fonts.only();
  engine::font_lookup lookup;
  EXPECT_EQ(lookup.match("DejaVu Sans"), "");
  EXPECT_EQ(lookup.face("DejaVu Sans", sans), sans);
  EXPECT_EQ(lookup.face("DejaVu Sans", "/nonexistent.ttf"), "");
}

}  // namespace
