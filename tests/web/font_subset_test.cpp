// The browser build's fonts are cut down to the characters the game's texts use. Every character
// of every bank, of the settings and of every text written in the game's and the engine's code
// that the whole font draws must be drawn by the cut font too, and drawn alike, so that no new
// question or word can show a missing glyph in the browser, nor be spaced otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/sdl/font_rasteriser.h"
#include "game/content/bank_file.h"

namespace {

const std::filesystem::path source_dir = SC_SOURCE_DIR;
const std::filesystem::path build_dir = SC_BUILD_DIR;

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The code points of UTF-8 text; a broken sequence is skipped.
std::vector<std::uint32_t> code_points(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
      ++i;
      continue;
    }
    std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

// The string literals of a C++ source, comments and character literals left out.
std::vector<std::string> literals(const std::string& code) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code.compare(i, 2, "//") == 0) {
      i = code.find('\n', i);
      if (i == std::string::npos) break;
    } else if (code.compare(i, 2, "/*") == 0) {
      i = code.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (code[i] == '\'') {
      for (++i; i < code.size() && code[i] != '\''; ++i)
        if (code[i] == '\\') ++i;
    } else if (code[i] == '"') {
      std::string text;
      for (++i; i < code.size() && code[i] != '"'; ++i) {
        if (code[i] == '\\' && i + 1 < code.size()) ++i;
        text += code[i];
      }
      out.push_back(text);
    }
  }
  return out;
}

// Every character of a text a player may see, and every pair of neighbours: the banks, the
// settings' values and the texts in the game's code; each with one place it comes from.
struct characters {
  std::map<std::uint32_t, std::string> single;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> pairs;
};
characters characters_of_the_texts() {
  characters out;
  auto& where = out.single;
  auto add = [&](const std::string& text, const std::string& from) {
    const auto cps = code_points(text);
    for (std::size_t i = 0; i < cps.size(); ++i) {
      if (cps[i] < 0x20) continue;
      where.emplace(cps[i], from);
      if (i + 1 < cps.size() && cps[i + 1] >= 0x20)
        out.pairs.emplace(std::pair{cps[i], cps[i + 1]}, from);
    }
  };
  for (const char* code : {"en", "es", "de", "fr", "pt"}) {
    const auto bank = source_dir / "assets/questions" / (std::string(code) + ".json");
    std::vector<std::string> problems;
    const auto entries = bank_file::read(bank, problems);
    EXPECT_GT(entries.size(), 50u) << bank;
    for (const auto& e : entries) {
      for (const auto* t : {&e.question, &e.right, &e.link, &e.img}) add(*t, bank.string());
      for (const auto& o : e.opt) add(o, bank.string());
    }
  }
  add(read(source_dir / "assets/settings.ini"), "assets/settings.ini");
  // The game's words and messages, and what the engine's renderer writes itself (a list's arrow).
  for (const char* dir : {"game", "engine"})
    for (const auto& f : std::filesystem::recursive_directory_iterator(source_dir / dir)) {
      const auto ext = f.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      for (const auto& l : literals(read(f.path()))) add(l, f.path().string());
    }
  return out;
}

TEST(font_subset, the_cut_fonts_draw_every_character_of_the_texts_as_the_whole_fonts_do) {
  const auto cut_dir = build_dir / "assets/web-fonts";
  if (!std::filesystem::exists(cut_dir / "DejaVuSans.ttf"))
    GTEST_SKIP() << "no cut fonts in " << cut_dir << ": pyftsubset is missing (apt-get install "
                 << "fonttools) when the build was configured";
  const auto texts = characters_of_the_texts();
  const auto& where = texts.single;
  const auto& pairs = texts.pairs;
  // The interface's words and the banks' letters, at least.
  for (char32_t c : {U'ü', U'ç', U'ã', U'ß', U'ğ', U'ı', U'¿', U'’', U'✓', U'▾'})
    EXPECT_TRUE(where.count(c)) << "the texts have no U+" << std::hex << static_cast<int>(c);

  for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"}) {
    SCOPED_TRACE(face);
    using engine::font_rasteriser;
    font_rasteriser whole(build_dir / "assets/fonts" / face, 40, font_rasteriser::hinting::light);
    font_rasteriser cut(cut_dir / face, 40, font_rasteriser::hinting::light);
    ASSERT_EQ(whole.open_error(), "");
    ASSERT_EQ(cut.open_error(), "");
    int drawn = 0;
    for (const auto& [cp, from] : where) {
      if (!whole.has_glyph(cp)) continue;  // the whole font cannot draw it either
      ++drawn;
      ASSERT_TRUE(cut.has_glyph(cp)) << "U+" << std::hex << cp << " of " << from;
      const auto a = whole.glyph(cp, engine::color::white());
      const auto b = cut.glyph(cp, engine::color::white());
      ASSERT_EQ(a.has_value(), b.has_value()) << "U+" << std::hex << cp;
      if (a) {
        ASSERT_EQ(a->width(), b->width()) << "U+" << std::hex << cp;
        EXPECT_EQ(a->pixels(), b->pixels()) << "U+" << std::hex << cp << " is drawn otherwise";
      }
    }
    EXPECT_GT(drawn, 120);
    // Lines keep their spacing: the browser lays text out by the fonts' kerning table, which
    // must give every pair of neighbours in the texts what the whole font gives it.
    int kerned = 0;
    for (const auto& [pair, from] : pairs) {
      const int k = whole.kerning(pair.first, pair.second);
      kerned += k != 0;
      ASSERT_EQ(cut.kerning(pair.first, pair.second), k)
          << "U+" << std::hex << pair.first << " U+" << pair.second << " of " << from;
    }
    // A monospaced face has no kerning to keep.
    if (std::string(face) != "DejaVuSansMono.ttf") {
      EXPECT_GT(kerned, 50);
    }
  }
}

}  // namespace
