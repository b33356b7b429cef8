#include "tools/picture_maker/scenery.h"

#include <array>
#include <cmath>

#include "tools/picture_maker/picture_description.h"

namespace pictures {
namespace {

constexpr int pic_w = picture_width;

}  // namespace

void scenery::sun(raster& c, float x, float y, float r, rgb core, rgb halo) {
  c.glow(x, y, r * 7, halo, 0.35f);
  c.glow(x, y, r * 2.4f, halo, 0.55f);
  c.add_disc(x, y, r);
  c.apply_colour(core);
}

void scenery::cloud(raster& c, float x, float y, float s, float opacity, rgb colour, rgb shade) {
  static constexpr std::array<std::array<float, 3>, 7> puffs = {{{0.0f, 0.0f, 1.0f},
                                                                 {-1.05f, 0.3f, 0.68f},
                                                                 {1.1f, 0.32f, 0.62f},
                                                                 {0.55f, -0.28f, 0.78f},
                                                                 {-0.5f, -0.12f, 0.72f},
                                                                 {1.75f, 0.55f, 0.4f},
                                                                 {-1.8f, 0.55f, 0.42f}}};
  for (const auto& p : puffs) c.add_disc(x + p[0] * s, y + p[1] * s + s * 0.14f, p[2] * s);
  c.add_ellipse(x, y + s * 0.62f, s * 2.1f, s * 0.36f);
  c.apply_colour(shade, opacity);
  for (const auto& p : puffs) c.add_disc(x + p[0] * s, y + p[1] * s, p[2] * s);
  c.add_ellipse(x, y + s * 0.5f, s * 2.0f, s * 0.34f);
  c.apply_colour(colour, opacity);
}

void scenery::gum_tree(raster& c, dice& d, float x, float ground, float height, rgb bark,
                       rgb leaf_dark, rgb leaf_light) {
  const float lean = d.roll(-0.08f, 0.08f) * height;
  const point base{x, ground};
  const point fork{x + lean, ground - height * 0.5f};
  c.add_stroke({base, {x + lean * 0.4f, ground - height * 0.25f}, fork}, height * 0.075f,
               height * 0.045f);
  const float crown_y = ground - height * 0.78f;
  std::vector<point> clumps;
  const int branches = 3 + static_cast<int>(d.roll() * 2);
  for (int i = 0; i < branches; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(branches);
    const point tip{x + lean + (t - 0.5f) * height * 0.75f + d.roll(-0.05f, 0.05f) * height,
                    crown_y + d.roll(-0.12f, 0.1f) * height};
    const point mid{(fork.x + tip.x) / 2 + d.roll(-0.04f, 0.04f) * height, (fork.y + tip.y) / 2};
    c.add_stroke({fork, mid, tip}, height * 0.04f, height * 0.015f);
    clumps.push_back(tip);
  }
  clumps.push_back({x + lean, crown_y - height * 0.14f});
  c.apply_colour(bark);
  for (const point& p : clumps) {
    for (int k = 0; k < 5; ++k) {
      c.add_disc(p.x + d.roll(-0.11f, 0.11f) * height, p.y + d.roll(-0.06f, 0.06f) * height,
                 height * d.roll(0.06f, 0.1f));
    }
  }
  c.apply_colour(leaf_dark);
  for (const point& p : clumps) {
    for (int k = 0; k < 3; ++k) {
      c.add_disc(p.x + d.roll(-0.09f, 0.05f) * height, p.y + d.roll(-0.08f, 0.0f) * height,
                 height * d.roll(0.035f, 0.06f));
    }
  }
  c.apply_colour(leaf_light);
}

void scenery::palm(raster& c, float x, float ground, float height, float lean, rgb trunk, rgb leaf,
                   bool coconuts) {
  std::vector<point> stem;
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    stem.push_back({x + lean * height * t * t, ground - height * t});
  }
  c.add_stroke(stem, height * 0.075f, height * 0.045f);
  c.apply_colour(trunk);
  for (int i = 1; i < 12; i += 2) {
    const point p = stem[static_cast<std::size_t>(i)];
    c.add_segment({p.x - height * 0.03f, p.y}, {p.x + height * 0.03f, p.y - height * 0.01f}, 1.5f,
                  1.5f);
  }
  c.apply_colour(mix(trunk, hex(0x000000), 0.25f), 0.6f);
  const point top = stem.back();
  static constexpr std::array<float, 8> angles = {-170, -140, -110, -75, -40, -10, 200, 160};
  for (std::size_t k = 0; k < angles.size(); ++k) {
    const float a = angles[k] * pi / 180.0f;
    const float len = height * (k % 2 == 0 ? 0.6f : 0.5f);
    std::vector<point> left, right;
    for (int i = 0; i <= 10; ++i) {
      const float t = static_cast<float>(i) / 10.0f;
      const point p{top.x + std::cos(a) * len * t,
                    top.y + std::sin(a) * len * t + 0.55f * len * t * t};
      const float dx = std::cos(a), dy = std::sin(a) + 1.1f * t;
      const float dl = std::sqrt(dx * dx + dy * dy);
      const float wdt = height * 0.075f * std::sin(pi * std::min(1.0f, t * 1.15f + 0.05f));
      left.push_back({p.x - dy / dl * wdt, p.y + dx / dl * wdt});
      right.push_back({p.x + dy / dl * wdt * 0.4f, p.y - dx / dl * wdt * 0.4f});
    }
    std::vector<point> leaf_shape = left;
    leaf_shape.insert(leaf_shape.end(), right.rbegin(), right.rend());
    c.add_polygon(leaf_shape);
    c.apply_colour(k % 3 == 0 ? mix(leaf, hex(0x000000), 0.2f) : leaf);
  }
  if (!coconuts) return;
  c.add_disc(top.x - height * 0.03f, top.y + height * 0.04f, height * 0.03f);
  c.add_disc(top.x + height * 0.025f, top.y + height * 0.045f, height * 0.028f);
  c.apply_colour(hex(0x7A5532));
}

void scenery::pine(raster& c, float x, float ground, float height, rgb colour, float snow) {
  c.add_rect(x - height * 0.04f, ground - height * 0.2f, x + height * 0.04f, ground);
  c.apply_colour(hex(0x5B4633));
  for (int i = 0; i < 3; ++i) {
    const float fi = static_cast<float>(i);
    const float top = ground - height * (0.55f + 0.22f * fi);
    const float bottom = ground - height * (0.12f + 0.22f * fi);
    const float half = height * (0.3f - 0.07f * fi);
    c.add_polygon({{x, top - height * 0.2f}, {x + half, bottom}, {x - half, bottom}});
  }
  c.apply_colour(colour);
  if (snow > 0) {
    for (int i = 0; i < 3; ++i) {
      const float fi = static_cast<float>(i);
      const float top = ground - height * (0.75f + 0.22f * fi);
      const float half = height * (0.3f - 0.07f * fi) * 0.45f;
      c.add_polygon({{x, top},
                     {x + half, top + height * 0.12f},
                     {x, top + height * 0.09f},
                     {x - half, top + height * 0.12f}});
    }
    c.apply_colour(white, snow);
  }
}

void scenery::wave_lines(raster& c, dice& d, float y0, float y1, int count, rgb colour,
                         float opacity) {
  for (int i = 0; i < count; ++i) {
    const float t = d.roll();
    const float y = y0 + (y1 - y0) * t * t;
    const float len = 14 + 70 * t;
    const float x = d.roll(-20, static_cast<float>(pic_w));
    const float amp = 1.0f + 3.0f * t;
    std::vector<point> pts;
    for (int k = 0; k <= 8; ++k) {
      const float f = static_cast<float>(k) / 8.0f;
      pts.push_back({x + len * f, y - std::sin(f * pi) * amp});
    }
    c.add_stroke(pts, 0.8f + 2.0f * t);
  }
  c.apply_colour(colour, opacity);
}

void scenery::sailboat(raster& c, float x, float y, float s, rgb hull, rgb sail) {
  c.add_polygon(
      {{x - s, y}, {x + s, y}, {x + 0.7f * s, y + 0.32f * s}, {x - 0.72f * s, y + 0.32f * s}});
  c.apply_colour(hull);
  c.add_polygon({{x + 0.08f * s, y - 0.12f * s},
                 {x + 0.08f * s, y - 1.7f * s},
                 {x + 0.9f * s, y - 0.12f * s}});
  c.add_polygon({{x - 0.04f * s, y - 1.45f * s},
                 {x - 0.04f * s, y - 0.14f * s},
                 {x - 0.75f * s, y - 0.14f * s}});
  c.apply_colour(sail);
}

std::vector<scenery::tower> scenery::skyline(raster& c, dice& d, float base, float lo, float hi,
                                             float min_w, float max_w, rgb colour) {
  std::vector<tower> towers;
  float x = d.roll(-30, 0);
  while (x < static_cast<float>(pic_w) + 10) {
    const float w = d.roll(min_w, max_w);
    const float h = d.roll(lo, hi) * (d.roll() < 0.15f ? 1.45f : 1.0f);
    towers.push_back({x, x + w - 2, base - h});
    c.add_rect(x, base - h, x + w - 2, base + 1);
    if (d.roll() < 0.22f) c.add_rect(x + w / 2 - 1.5f, base - h - h * 0.18f, x + w / 2, base - h);
    if (d.roll() < 0.3f)
      c.add_polygon(
          {{x, base - h}, {x + (w - 2) / 2, base - h - w * 0.35f}, {x + w - 2, base - h}});
    x += w;
  }
  c.apply_colour(colour);
  return towers;
}

void scenery::windows(raster& c, dice& d, const std::vector<tower>& towers, float base, rgb colour,
                      float chance, float opacity) {
  for (const tower& t : towers) {
    for (float y = t.top + 6; y < base - 6; y += 9) {
      for (float x = t.x0 + 4; x < t.x1 - 4; x += 7) {
        if (d.roll() < chance) c.add_rect(x, y, x + 3.5f, y + 4.5f);
      }
    }
  }
  c.apply_colour(colour, opacity);
}

void scenery::grass_tufts(raster& c, dice& d, float y0, float y1, int count, rgb colour,
                          float opacity) {
  for (int i = 0; i < count; ++i) {
    const float t = d.roll();
    const float y = y0 + (y1 - y0) * t;
    const float x = d.roll(0, static_cast<float>(pic_w));
    const float s = 3 + 9 * t;
    for (int k = -2; k <= 2; ++k) {
      const float kk = static_cast<float>(k);
      c.add_stroke(
          {{x + kk * s * 0.15f, y}, {x + kk * s * 0.45f, y - s * (1.1f - 0.15f * std::abs(kk))}},
          std::max(1.0f, s * 0.14f), 0.6f);
    }
  }
  c.apply_colour(colour, opacity);
}

}  // namespace pictures
