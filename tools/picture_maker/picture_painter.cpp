#include "tools/picture_maker/picture_painter.h"

#include <algorithm>

#include "tools/picture_maker/backgrounds.h"
#include "tools/picture_maker/dice.h"
#include "tools/picture_maker/drawings.h"
#include "tools/picture_maker/raster.h"

namespace pictures {
namespace {

constexpr int pic_w = picture_width;
constexpr int pic_h = picture_height;

void add_shape(raster& c, const shape& s, float dx, float dy) {
  const float cx = s.x * pic_w + dx, cy = s.y * pic_h + dy;
  const float w = s.w * pic_w, h = s.h * pic_h;
  if (s.kind == "circle") {
    c.add_disc(cx, cy, std::min(w, h) / 2);
  } else if (s.kind == "rect") {
    c.add_rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
  } else if (s.kind == "triangle") {
    c.add_polygon({{cx, cy - h / 2}, {cx + w / 2, cy + h / 2}, {cx - w / 2, cy + h / 2}});
  } else if (s.kind == "star") {
    const float r = std::min(w, h) / 2;
    c.add_polygon(raster::star_points(cx, cy, r, r * 0.45f, 5, -pi / 2));
  } else if (s.kind == "line") {
    // A line runs along the longer side of its box, as thick as the shorter side.
    if (w >= h) {
      c.add_stroke({{cx - w / 2, cy}, {cx + w / 2, cy}}, std::max(2.0f, h));
    } else {
      c.add_stroke({{cx, cy - h / 2}, {cx, cy + h / 2}}, std::max(2.0f, w));
    }
  }
}

void draw_shapes(raster& c, const std::vector<shape>& shapes) {
  for (const auto& s : shapes) {
    add_shape(c, s, 3, 4);
    c.apply_colour(hex(0x1E1E32), 0.22f);
    add_shape(c, s, 0, 0);
    c.apply_colour(rgb{static_cast<float>(s.r) / 255.0f, static_cast<float>(s.g) / 255.0f,
                       static_cast<float>(s.b) / 255.0f});
  }
}

}  // namespace

picture_painter::picture_painter(const std::filesystem::path& emoji_font) : emoji_(emoji_font) {}

engine::texture picture_painter::paint(const description& what,
                                       std::vector<std::string>& problems) {
  raster c(picture_width, picture_height, hex(0x808080));
  dice d(dice::seed_of(what.img) ^ dice::seed_of(what.background));
  d.roll();
  if (!backgrounds::paint(what.background, c, d)) {
    problems.push_back(what.origin + ": img " + what.img + ": unknown background \"" +
                       what.background + "\"; drawn plain");
  }
  for (const drawing& piece : what.drawings) {
    if (!drawings::draw(piece, c, d)) {
      problems.push_back(what.origin + ": img " + what.img + ": unknown drawing \"" + piece.kind +
                         "\"; left out");
    }
  }
  draw_shapes(c, what.shapes);
  emoji_glyphs::place(c, emoji_.pick(what, problems), what.shapes, what.emoji_at);
  return c.to_texture();
}

}  // namespace pictures
