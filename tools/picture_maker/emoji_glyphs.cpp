#include "tools/picture_maker/emoji_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/backends/sdl/font_rasteriser.h"

namespace pictures {
namespace {

std::vector<std::uint32_t> decode_utf8(std::string_view s, bool& ok) {
  std::vector<std::uint32_t> out;
  ok = true;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      ok = false;
      return out;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size() && extra > 0) {
      ok = false;
      return out;
    }
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        return out;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string code_point_name(std::uint32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

}  // namespace

// The colour emoji font has one fixed bitmap size; 109 points selects it.
emoji_glyphs::emoji_glyphs(const std::filesystem::path& font)
    : font_(std::make_unique<engine::font_rasteriser>(font, 109)) {
  if (!font_->open_error().empty())
    error_ = "cannot open the emoji font " + font.string() + ": " + font_->open_error();
}

emoji_glyphs::~emoji_glyphs() = default;

const overlay* emoji_glyphs::glyph(std::uint32_t code_point) {
  if (auto it = glyphs_.find(code_point); it != glyphs_.end())
    return it->second.empty() ? nullptr : &it->second;
  overlay g;
  // Colour glyphs come out of the font with their colour already multiplied by coverage.
  if (const auto t = font_->glyph(code_point, engine::color::white()))
    g = overlay::trimmed_from(*t, true);
  auto& kept = glyphs_[code_point] = std::move(g);
  return kept.empty() ? nullptr : &kept;
}

std::vector<const overlay*> emoji_glyphs::pick(const description& what,
                                               std::vector<std::string>& problems) {
  const std::string where = what.origin + ": img " + what.img + ": ";
  std::vector<const overlay*> chosen;
  for (const std::string& e : what.emoji) {
    bool ok = true;
    auto cps = decode_utf8(e, ok);
    if (!ok || cps.empty()) {
      problems.push_back(where + "emoji \"" + e + "\" is not valid UTF-8; left out");
      continue;
    }
    std::erase_if(cps, [](std::uint32_t cp) { return cp == 0xFE0F || cp == 0xFE0E; });
    if (cps.empty()) {
      problems.push_back(where + "emoji \"" + e + "\" is only a variation selector; left out");
      continue;
    }
    // Flags are pairs of letter symbols that only a text shaper joins; one letter alone would
    // be misleading, so a flag is left out rather than drawn half.
    if (cps.front() >= 0x1F1E6 && cps.front() <= 0x1F1FF) {
      problems.push_back(where + "emoji \"" + e + "\" is a flag, which can't be drawn; left out");
      continue;
    }
    if (!font_->has_glyph(cps.front())) {
      problems.push_back(where + "emoji \"" + e + "\" (" + code_point_name(cps.front()) +
                         ") is not in the emoji font; left out");
      continue;
    }
    if (cps.size() > 1) {
      problems.push_back(where + "emoji \"" + e + "\" is a sequence; only " +
                         code_point_name(cps.front()) + " is drawn");
    }
    const overlay* g = glyph(cps.front());
    if (g == nullptr) {
      problems.push_back(where + "emoji \"" + e + "\" (" + code_point_name(cps.front()) +
                         ") could not be drawn; left out");
      continue;
    }
    chosen.push_back(g);
  }
  return chosen;
}

void emoji_glyphs::place(raster& c, const std::vector<const overlay*>& chosen,
                         const std::vector<shape>& shapes,
                         const std::optional<emoji_spot>& placed_at) {
  if (chosen.empty()) return;
  const int count = static_cast<int>(chosen.size());
  // Shapes are the drawing itself when a description has them, so the emoji get smaller and
  // move to wherever they cover the shapes least.
  const bool has_shapes = !shapes.empty();
  const float scale = placed_at ? placed_at->scale : has_shapes ? 0.7f : 1.0f;
  const float slot = (count == 1 ? 230.0f : count == 2 ? 196.0f : 168.0f) * scale;
  const float gap = (count == 2 ? 44.0f : 22.0f) * scale;
  const float total = slot * static_cast<float>(count) + gap * static_cast<float>(count - 1);
  point centre{picture_width / 2.0f, picture_height * 0.52f};
  if (placed_at) {
    centre = {placed_at->x * picture_width, placed_at->y * picture_height};
  } else if (has_shapes) {
    float least = std::numeric_limits<float>::max();
    for (const point spot : {point{0.5f, 0.52f}, point{0.73f, 0.62f}, point{0.27f, 0.62f},
                             point{0.5f, 0.75f}, point{0.73f, 0.3f}, point{0.27f, 0.3f}}) {
      const float cx =
          std::clamp(spot.x * picture_width, total / 2 + 12, picture_width - total / 2 - 12);
      const float cy =
          std::clamp(spot.y * picture_height, slot / 2 + 12, picture_height - slot / 2 - 12);
      float overlap = 0;
      for (const shape& sh : shapes) {
        const float ow = std::min(cx + total / 2, (sh.x + sh.w / 2) * picture_width) -
                         std::max(cx - total / 2, (sh.x - sh.w / 2) * picture_width);
        const float oh = std::min(cy + slot / 2, (sh.y + sh.h / 2) * picture_height) -
                         std::max(cy - slot / 2, (sh.y - sh.h / 2) * picture_height);
        if (ow > 0 && oh > 0) overlap += ow * oh;
      }
      if (overlap < least) {
        least = overlap;
        centre = {cx, cy};
      }
    }
  }
  const float centre_y = centre.y;
  // Emoji set down in the scene (a car on the sand) stand on it, with only a faint light behind.
  c.glow(centre.x, centre_y, total / 2 + 90 * scale, slot * 0.62f + 40 * scale, white,
         placed_at ? 0.12f : 0.32f);
  std::vector<std::pair<overlay, point>> placed;
  for (int i = 0; i < count; ++i) {
    const overlay& g = *chosen[static_cast<std::size_t>(i)];
    const float fit = slot / static_cast<float>(std::max(g.width(), g.height()));
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(g.width()) * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(g.height()) * fit)));
    const float cx = centre.x - total / 2 + slot / 2 + static_cast<float>(i) * (slot + gap);
    placed.emplace_back(g.scaled(w, h), point{cx - static_cast<float>(w) / 2,
                                              centre_y - static_cast<float>(h) / 2});
  }
  for (const auto& [g, at] : placed) {
    const int left = static_cast<int>(at.x), top = static_cast<int>(at.y);
    // A dark emoji on a background just as dark (music notes over a night crowd) would all but
    // vanish; it gets a soft light halo instead of a shadow.
    const float own = g.lightness();
    if (own < 0.6f && std::abs(own - c.lightness(left, top, g.width(), g.height())) < 0.15f) {
      g.draw_shadow(c, left, top, 6, hex(0xF6F2E6), 0.7f, 2.5f);
    } else {
      g.draw_shadow(c, left + 5, top + 8, 5, hex(0x1A1A2E), 0.38f);
    }
  }
  for (const auto& [g, at] : placed) g.draw(c, static_cast<int>(at.x), static_cast<int>(at.y));
}

}  // namespace pictures
