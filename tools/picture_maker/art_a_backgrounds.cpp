#include "tools/picture_maker/art_a_backgrounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/picture_maker/picture_description.h"
#include "tools/picture_maker/scenery.h"

namespace pictures {
namespace {

constexpr float pic_w = picture_width;
constexpr float pic_h = picture_height;

// A low rounded bush of the plain: a cushion of small grey-green leaf clumps, darker underneath,
// over its own shadow.
void saltbush(raster& c, dice& d, float x, float y, float s, rgb dark, rgb light) {
  c.add_ellipse(x + s * 0.3f, y, s * 1.4f, s * 0.3f);
  c.apply_colour(hex(0x5A3A22), 0.3f);
  for (int k = 0; k < 6; ++k) {
    const float a = pi * (0.1f + 0.8f * static_cast<float>(k) / 5.0f);
    c.add_disc(x - std::cos(a) * s * 0.8f, y - std::sin(a) * s * 0.7f, s * d.roll(0.4f, 0.55f));
  }
  c.apply_colour(dark);
  for (int k = 0; k < 4; ++k) {
    const float a = pi * (0.25f + 0.5f * static_cast<float>(k) / 3.0f);
    c.add_disc(x - std::cos(a) * s * 0.55f - s * 0.1f, y - std::sin(a) * s * 0.75f, s * 0.3f);
  }
  c.apply_colour(light, 0.8f);
}

// The Nullarbor: a dead-flat plain of saltbush and bluebush on pale red earth to a ruler-straight
// horizon under a great sky, without a tree; the railway runs straight across it beside a line of
// telegraph poles. The rails lie at y = 272, for a train to stand on.
void draw_nullarbor(raster& c, dice& d) {
  constexpr float hz = 250, rail = 272;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x5E9AD2)}, {0.75f, hex(0xBFDCEC)}, {1, hex(0xF2E8D6)}}));
  scenery::sun(c, 530, 70, 22, hex(0xFFFBEA), hex(0xFFF1C8));
  for (int i = 0; i < 4; ++i)
    scenery::cloud(c, d.roll(40, 600), d.roll(40, 150), d.roll(10, 18), 0.8f);
  c.add_rect(-2, hz, pic_w + 2, pic_h + 2);
  c.apply_paint(
      vertical_ramp(hz, pic_h, {{0, hex(0xC8B08E)}, {0.25f, hex(0xBE9A6E)}, {1, hex(0xA8784E)}}));
  // Bare patches of red earth and pale limestone between the bushes.
  for (int i = 0; i < 40; ++i) {
    const float y = d.roll(hz + 4, pic_h);
    const float t = (y - hz) / (pic_h - hz);
    c.add_ellipse(d.roll(0, pic_w), y, 20 + 80 * t, 1 + 4 * t);
  }
  c.apply_colour(hex(0xC47A4A), 0.3f);
  for (int i = 0; i < 30; ++i) {
    const float y = d.roll(hz + 4, pic_h);
    const float t = (y - hz) / (pic_h - hz);
    c.add_ellipse(d.roll(0, pic_w), y, 6 + 30 * t, 0.8f + 2.5f * t);
  }
  c.apply_colour(hex(0xE6DCC8), 0.35f);
  // The railway's bank and ballast, its two rails, and the poles along it.
  c.add_rect(-2, rail - 3, pic_w + 2, rail + 3);
  c.apply_colour(hex(0xB8AA96));
  c.add_rect(-2, rail - 1.8f, pic_w + 2, rail - 1.0f);
  c.add_rect(-2, rail + 0.2f, pic_w + 2, rail + 1.0f);
  c.apply_colour(hex(0x5A5048));
  for (float x = 20; x < pic_w; x += 70) {
    c.add_rect(x, rail - 34, x + 1.6f, rail - 2);
    c.add_rect(x - 5, rail - 32, x + 6.6f, rail - 30.8f);
  }
  c.apply_colour(hex(0x6A5A4A));
  std::vector<point> wire;
  for (float x = -30; x < pic_w + 70; x += 70) {
    wire.push_back({x + 20, rail - 31});
    wire.push_back({x + 55, rail - 29});
  }
  c.add_stroke(wire, 0.6f);
  c.apply_colour(hex(0x6A5A4A), 0.5f);
  // Bushes, far ones small and many, near ones big, drawn back to front.
  std::vector<point> bushes;
  for (int i = 0; i < 200; ++i) {
    const float t = d.roll();
    bushes.push_back({d.roll(-10, pic_w + 10), hz + 2 + (pic_h - hz) * t * t});
  }
  std::sort(bushes.begin(), bushes.end(), [](point a, point b) { return a.y < b.y; });
  for (const point& b : bushes) {
    if (std::abs(b.y - rail) < 4) continue;
    const float t = (b.y - hz) / (pic_h - hz);
    const bool blue = d.roll() < 0.45f;
    saltbush(c, d, b.x, b.y, 1.0f + 13 * t, blue ? hex(0x7E8C82) : hex(0x8A8A5E),
             blue ? hex(0xB4C2B8) : hex(0xB8B47E));
  }
}

// A tropical palm bent hard over by the wind, every frond streaming away downwind.
void windblown_palm(raster& c, float x, float ground, float height, rgb trunk, rgb leaf) {
  std::vector<point> stem;
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    stem.push_back({x + height * 0.3f * t * t, ground - height * t * (1 - 0.12f * t)});
  }
  c.add_stroke(stem, height * 0.07f, height * 0.04f);
  c.apply_colour(trunk);
  const point top = stem.back();
  for (int k = 0; k < 9; ++k) {
    const float a =
        -0.55f + 0.16f * static_cast<float>(k) + 0.05f * std::sin(static_cast<float>(k) * 3);
    const float len = height * (0.45f + 0.1f * static_cast<float>(k % 3));
    std::vector<point> left, right;
    for (int i = 0; i <= 10; ++i) {
      const float t = static_cast<float>(i) / 10.0f;
      const point p{top.x + std::cos(a) * len * t,
                    top.y + std::sin(a) * len * t + 0.1f * len * t * t};
      const float w = height * 0.05f * std::sin(pi * std::min(1.0f, t * 1.1f + 0.05f));
      left.push_back({p.x, p.y - w});
      right.push_back({p.x, p.y + w * 0.5f});
    }
    std::vector<point> shape = left;
    shape.insert(shape.end(), right.rbegin(), right.rend());
    c.add_polygon(shape);
    c.apply_colour(k % 3 == 0 ? mix(leaf, hex(0x000000), 0.25f) : leaf);
  }
}

// A tropical coast as a cyclone comes ashore: a sky of low, dark cloud, the sea heaped into
// breaking waves, the palms bent over and rain driving across everything.
void draw_cyclone_coast(raster& c, dice& d) {
  constexpr float hz = 235;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x2A3140)}, {0.6f, hex(0x4E5868)}, {1, hex(0x7A8490)}}));
  for (int i = 0; i < 12; ++i) {
    scenery::cloud(c, d.roll(-40, 680), d.roll(10, 170), d.roll(30, 55), 0.85f, hex(0x4A5262),
                   hex(0x2A303C));
  }
  // A low town along the far shore, half lost in the rain.
  c.add_polygon(scenery::ridge(hz + 2, [](float x) { return hz - 3 - 2 * std::sin(x * 0.05f); }));
  c.apply_colour(hex(0x3E5048));
  scenery::skyline(c, d, hz - 2, 4, 18, 10, 22, hex(0x8A929A));
  c.add_rect(0, hz, pic_w, pic_h);
  c.apply_paint(vertical_ramp(hz, pic_h, {{0, hex(0x5A7272)}, {1, hex(0x2A4448)}}));
  // Rows of breaking waves, bigger toward the shore.
  for (int row = 0; row < 9; ++row) {
    const float t = static_cast<float>(row) / 8.0f;
    const float y = hz + 6 + (340 - hz) * t * t;
    for (int k = 0; k < 8 - row / 2; ++k) {
      const float x = d.roll(-40, pic_w + 20), len = 30 + 110 * t;
      std::vector<point> crest;
      for (int i = 0; i <= 10; ++i) {
        const float s = static_cast<float>(i) / 10.0f;
        crest.push_back({x + len * s, y - std::sin(s * pi) * (2 + 9 * t)});
      }
      c.add_stroke(crest, 1.5f + 5 * t, 1.0f);
    }
  }
  c.apply_colour(hex(0xE8F0F0), 0.7f);
  // Spray blown off the crests.
  for (int i = 0; i < 120; ++i) {
    const float y = d.roll(hz, 345);
    c.add_ellipse(d.roll(0, pic_w), y, d.roll(3, 12), d.roll(0.6f, 1.6f), -0.2f);
  }
  c.apply_colour(white, 0.35f);
  c.add_polygon(scenery::ridge(pic_h + 2, [](float x) {
    return 350 + 0.00027f * (x - 640) * (x - 640) + 4 * std::sin(x * 0.03f);
  }));
  c.apply_paint(vertical(340, hex(0xB8A67E), pic_h, hex(0x8A7A58)));
  c.add_polygon(scenery::ridge(pic_h + 2, [](float x) {
    return 352 + 0.00027f * (x - 640) * (x - 640) + 4 * std::sin(x * 0.03f + 0.5f);
  }));
  c.apply_colour(white, 0.35f);
  windblown_palm(c, 470, 392, 200, hex(0x6E5A44), hex(0x3A5E3E));
  windblown_palm(c, 560, 398, 170, hex(0x7A6448), hex(0x46704A));
  windblown_palm(c, 30, 400, 150, hex(0x6E5A44), hex(0x3A5E3E));
  // Torn leaves in the wind and the rain driving across the picture.
  for (int i = 0; i < 14; ++i)
    c.add_ellipse(d.roll(100, 640), d.roll(60, 300), d.roll(5, 9), d.roll(1.5f, 2.5f),
                  d.roll(0, 1));
  c.apply_colour(hex(0x4A6A44), 0.85f);
  for (int i = 0; i < 420; ++i) {
    const float x = d.roll(-60, pic_w + 20), y = d.roll(-20, pic_h), len = d.roll(18, 40);
    c.add_stroke({{x, y}, {x + len * 0.45f, y + len}}, d.roll(0.6f, 1.3f));
  }
  c.apply_colour(hex(0xD8E0E8), 0.3f);
}

// A tidal river of the north at low water: a hazy hot sky, the far bank a wall of mangroves, the
// brown river, and in front a wide flat of wet grey mud with mangroves on their stilt roots at
// either side and seedlings and breathing roots poking up through it.
void draw_mangrove_estuary(raster& c, dice& d) {
  constexpr float hz = 205, shore = 268;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x8AB6D8)}, {0.7f, hex(0xD6E2E2)}, {1, hex(0xEDE8D8)}}));
  scenery::sun(c, 520, 64, 22, hex(0xFFFBEA), hex(0xFFF0C8));
  scenery::cloud(c, d.roll(80, 220), d.roll(50, 80), 18, 0.7f);
  // The far bank: the rounded line of the mangrove canopy over its dark roots.
  for (float x = -20; x < pic_w + 20; x += 14)
    c.add_disc(x + d.roll(-5, 5), hz - 12 + d.roll(-6, 6), d.roll(12, 20));
  c.add_rect(-2, hz - 12, pic_w + 2, hz + 4);
  c.apply_colour(hex(0x3E5E3C));
  for (float x = -10; x < pic_w + 10; x += 9)
    c.add_disc(x + d.roll(-3, 3), hz - 20 + d.roll(-6, 4), d.roll(5, 9));
  c.apply_colour(hex(0x5A7E4A), 0.8f);
  c.add_rect(-2, hz, pic_w + 2, shore + 6);
  c.apply_paint(vertical(hz, hex(0x8E8A6A), shore, hex(0x6E6E56)));
  for (int i = 0; i < 40; ++i) {
    const float y = d.roll(hz + 4, shore);
    c.add_rect(d.roll(-20, pic_w), y, d.roll(10, 60) + d.roll(0, pic_w), y + 1);
  }
  c.apply_colour(hex(0xC8C4AA), 0.25f);
  // The mud flat, glistening, its edge wet along the water.
  c.add_polygon(scenery::ridge(pic_h + 2, [](float x) {
    return shore + 4 * std::sin(x * 0.02f + 1) + 3 * std::sin(x * 0.07f);
  }));
  c.apply_paint(vertical(shore, hex(0x8A7C68), pic_h, hex(0x5E5040)));
  for (int i = 0; i < 60; ++i) {
    const float y = d.roll(shore + 6, pic_h);
    const float t = (y - shore) / (pic_h - shore);
    c.add_ellipse(d.roll(0, pic_w), y, 8 + 40 * t, 0.8f + 2 * t);
  }
  c.apply_colour(hex(0xD8D4CC), 0.3f);
  for (int i = 0; i < 90; ++i) {
    const float y = d.roll(shore + 4, pic_h);
    const float t = (y - shore) / (pic_h - shore), x = d.roll(0, pic_w);
    c.add_stroke({{x, y}, {x + d.roll(-1, 1), y - 3 - 9 * t}}, 1 + 1.5f * t, 0.6f);
  }
  c.apply_colour(hex(0x4A3E30), 0.8f);
  // Mangroves at both sides of the flat.
  for (const float x0 : {-20.0f, 560.0f}) {
    for (int tree = 0; tree < 3; ++tree) {
      const float x = x0 + 40 * static_cast<float>(tree) + d.roll(-10, 10);
      const float ground = 300 + 30 * static_cast<float>(tree % 2), h = d.roll(90, 130);
      for (int k = 0; k < 7; ++k) {
        const float spread = -36 + 12 * static_cast<float>(k);
        c.add_stroke({{x, ground - 26}, {x + spread * 0.6f, ground - 20}, {x + spread, ground}}, 3,
                     2);
      }
      c.add_stroke({{x, ground - 22}, {x + 2, ground - h}}, 6, 4);
      c.apply_colour(hex(0x5A4A3A));
      for (int k = 0; k < 16; ++k)
        c.add_disc(x + d.roll(-38, 38), ground - h + d.roll(-18, 18), d.roll(12, 20));
      c.apply_colour(hex(0x3E6A3A));
      for (int k = 0; k < 9; ++k)
        c.add_disc(x + d.roll(-32, 26), ground - h + d.roll(-20, 4), d.roll(7, 12));
      c.apply_colour(hex(0x5E8A48));
    }
  }
}

}  // namespace

const std::vector<art_a_backgrounds::named_background>& art_a_backgrounds::scenes() {
  static const std::vector<named_background> all = {{"cyclone_coast", draw_cyclone_coast},
                                                    {"mangrove_estuary", draw_mangrove_estuary},
                                                    {"nullarbor", draw_nullarbor}};
  return all;
}

}  // namespace pictures
