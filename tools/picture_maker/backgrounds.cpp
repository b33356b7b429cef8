#include "tools/picture_maker/backgrounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>

#include "tools/picture_maker/art_a_backgrounds.h"
#include "tools/picture_maker/art_b_backgrounds.h"
#include "tools/picture_maker/picture_description.h"
#include "tools/picture_maker/scenery.h"

namespace pictures {
namespace {

constexpr int pic_w = picture_width;
constexpr int pic_h = picture_height;

void draw_outback(raster& c, dice& d) {
  constexpr float hz = 245;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x86B7DA)}, {0.6f, hex(0xF2DDBE)}, {1, hex(0xF7C48C)}}));
  scenery::sun(c, 560, 62, 24, hex(0xFFF3CF), hex(0xFFD083));
  c.add_polygon(scenery::ridge(hz + 5, [](float x) {
    const float a = std::exp(-std::pow((x - 120) / 70, 6.0f)) * 42;
    const float b = std::exp(-std::pow((x - 395) / 55, 4.0f)) * 28;
    const float e = std::exp(-std::pow((x - 600) / 60, 6.0f)) * 20;
    return hz - 4 - a - b - e - 3 * std::sin(x * 0.05f);
  }));
  c.apply_paint(vertical(hz - 60, hex(0xB86D63), hz, hex(0xC98566)));
  c.add_polygon(scenery::ridge(static_cast<float>(pic_h) + 2, [](float x) {
    return hz + 4 * std::sin(x * 0.013f) + 2 * std::sin(x * 0.05f);
  }));
  c.apply_paint(vertical(hz, hex(0xDB8453), pic_h, hex(0xA94B2C)));
  for (int i = 0; i < 18; ++i) {
    const float y = d.roll(hz + 10, pic_h - 5);
    const float t = (y - hz) / (pic_h - hz);
    c.add_ellipse(d.roll(0, pic_w), y, 30 + 90 * t, 1.2f + 2.5f * t);
  }
  c.apply_colour(hex(0xE9A06B), 0.35f);
  // Spinifex hummocks: a low mound with spiky blades standing out of it.
  std::vector<point> hummocks;
  for (int i = 0; i < 24; ++i) {
    const float y = d.roll(hz + 6, pic_h + 6);
    hummocks.push_back({d.roll(0, pic_w), y});
  }
  std::sort(hummocks.begin(), hummocks.end(), [](point a, point b) { return a.y < b.y; });
  for (const point& h : hummocks) {
    const float s = 3 + 15 * (h.y - hz) / (pic_h - hz);
    c.add_ellipse(h.x, h.y, s * 1.6f, s * 0.55f);
    c.apply_colour(hex(0x8E8A48));
    for (int k = -4; k <= 4; ++k) {
      const float kk = static_cast<float>(k);
      c.add_stroke({{h.x + kk * s * 0.3f, h.y},
                    {h.x + kk * s * 0.55f, h.y - s * (1.3f - 0.08f * std::abs(kk))}},
                   std::max(1.0f, s * 0.13f), 0.5f);
    }
    c.apply_colour(hex(0xB8AF62));
  }
  scenery::gum_tree(c, d, 34, hz + 45, 160, hex(0xEFE6D8), hex(0x6F8A4E), hex(0x93AA67));
}

// A desert of the interior: long parallel ridges of red sand one behind another to the horizon,
// spinifex hummocks on their flanks and a few mallee and desert oaks in the swales between.
void draw_desert(raster& c, dice& d) {
  constexpr float hz = 215;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x78B2E0)}, {0.75f, hex(0xD4E6EE)}, {1, hex(0xF4E2C4)}}));
  scenery::sun(c, 110, 75, 26, hex(0xFFFBEA), hex(0xFFF0C2));
  struct layer {
    float base, amp, freq, phase;
    rgb top, bottom;
  };
  const std::array<layer, 4> layers = {
      {{hz, 10, 0.012f, 1.0f, hex(0xD89470), hex(0xCC8660)},
       {hz + 40, 18, 0.009f, 2.5f, hex(0xD8794A), hex(0xC4663C)},
       {hz + 95, 26, 0.007f, 0.4f, hex(0xD06A3A), hex(0xB45630)},
       {hz + 160, 24, 0.006f, 4.0f, hex(0xC85E32), hex(0xA44A28)}}};
  for (std::size_t n = 0; n < layers.size(); ++n) {
    const layer& l = layers[n];
    // A rounded crest, not the knife edge of a wind-driven dune.
    auto crest = [&](float x) {
      const float u = std::sin(x * l.freq + l.phase);
      return l.base - l.amp * (0.6f + 0.4f * u) - 3 * std::sin(x * l.freq * 3.1f);
    };
    c.add_polygon(scenery::ridge(static_cast<float>(pic_h) + 2, crest, 4));
    c.apply_paint(vertical(l.base - l.amp, l.top, l.base + 70, l.bottom));
    // Spinifex and a few small trees along this ridge, in the nearer layers bigger.
    const float scale = 0.35f + 0.45f * static_cast<float>(n);
    if (n == 1 || n == 2) {
      for (int i = 0; i < 3 - static_cast<int>(n); ++i) {
        const float x = d.roll(0, pic_w);
        scenery::gum_tree(c, d, x, crest(x) + 30 * scale, 70 * scale, hex(0xE8DED0), hex(0x6E8450),
                          hex(0x92A66A));
      }
    }
    std::vector<point> hummocks;
    for (int i = 0; i < 10 + 4 * static_cast<int>(n); ++i) {
      const float x = d.roll(-10, pic_w + 10);
      hummocks.push_back({x, crest(x) + d.roll(8, 60) * scale});
    }
    std::sort(hummocks.begin(), hummocks.end(), [](point a, point b) { return a.y < b.y; });
    for (const point& h : hummocks) {
      const float size = (4 + 6 * d.roll()) * scale;
      c.add_ellipse(h.x, h.y, size * 1.6f, size * 0.55f);
      c.apply_colour(hex(0x8E8A48));
      for (int k = -4; k <= 4; ++k) {
        const float kk = static_cast<float>(k);
        c.add_stroke({{h.x + kk * size * 0.3f, h.y},
                      {h.x + kk * size * 0.55f, h.y - size * (1.3f - 0.08f * std::abs(kk))}},
                     std::max(1.0f, size * 0.13f), 0.5f);
      }
      c.apply_colour(hex(0xB8AF62));
    }
  }
}

void draw_ocean(raster& c, dice& d) {
  constexpr float hz = 190;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x5C9AD6)}, {1, hex(0xD5EBF5)}}));
  scenery::cloud(c, d.roll(60, 180), d.roll(50, 80), 22, 0.9f);
  scenery::cloud(c, d.roll(430, 590), d.roll(40, 90), 17, 0.85f);
  const float sx = d.roll(380, 520);
  c.glow(sx, hz - 50, 260, 140, hex(0xFFF2D0), 0.35f);
  c.add_polygon(scenery::ridge(hz + 1, [](float x) {
    return hz - std::max(0.0f, 16 - std::pow((x - 40) / 22, 2.0f)) * 1.0f -
           std::max(0.0f, 10 - std::pow((x - 95) / 30, 2.0f));
  }));
  c.apply_colour(hex(0x86A9BF));
  c.add_rect(0, hz, pic_w, pic_h);
  c.apply_paint(
      vertical_ramp(hz, pic_h, {{0, hex(0x64AFCF)}, {0.35f, hex(0x3B86B5)}, {1, hex(0x1E5A8C)}}));
  for (int i = 0; i < 60; ++i) {
    const float t = d.roll();
    const float y = hz + 3 + (pic_h - hz) * t * t * 0.7f;
    const float w = 4 + 18 * t;
    const float x = sx + d.roll(-1, 1) * (25 + 90 * t);
    c.add_rect(x - w / 2, y, x + w / 2, y + 1 + 1.5f * t);
  }
  c.apply_colour(hex(0xFFF6DC), 0.55f);
  scenery::wave_lines(c, d, hz + 4, pic_h, 70, hex(0xDDF1FA), 0.45f);
}

void coral_branch(raster& c, dice& d, point from, float angle, float len, float width, int depth) {
  const point to{from.x + std::cos(angle) * len, from.y + std::sin(angle) * len};
  c.add_stroke({from, to}, width, width * 0.75f);
  if (depth <= 0) {
    c.add_disc(to.x, to.y, width * 0.5f);
    return;
  }
  coral_branch(c, d, to, angle - d.roll(0.25f, 0.6f), len * 0.72f, width * 0.75f, depth - 1);
  coral_branch(c, d, to, angle + d.roll(0.25f, 0.6f), len * 0.72f, width * 0.75f, depth - 1);
}

void draw_reef(raster& c, dice& d) {
  c.fill(vertical_ramp(0, pic_h, {{0, hex(0x8FE0E6)}, {0.45f, hex(0x3FA3C8)}, {1, hex(0x1C5E8C)}}));
  for (int i = 0; i < 6; ++i) {
    const float x = d.roll(40, 600), spread = d.roll(25, 60), drift = d.roll(-90, 90);
    c.add_polygon({{x - spread * 0.3f, -5},
                   {x + spread * 0.3f, -5},
                   {x + drift + spread, pic_h},
                   {x + drift - spread, pic_h}});
    c.apply_paint(vertical(0, white, pic_h, hex(0x3FA3C8)), 0.12f);
  }
  c.add_polygon(scenery::ridge(
      -5, [](float x) { return 10 + 3 * std::sin(x * 0.05f) + 2 * std::sin(x * 0.13f); }));
  c.apply_colour(hex(0xC9F2F2), 0.6f);
  c.add_polygon(scenery::ridge(pic_h + 2, [](float x) {
    return 345 + 8 * std::sin(x * 0.012f + 1) + 4 * std::sin(x * 0.04f);
  }));
  c.apply_paint(vertical(335, hex(0xF0DDB0), pic_h, hex(0xC7AE7C)));
  const std::array<rgb, 4> corals = {hex(0xF28B8B), hex(0xF7A65E), hex(0xB98BD8), hex(0xF5C15A)};
  for (int i = 0; i < 9; ++i) {
    const float x = static_cast<float>(i) * 75 + d.roll(-20, 20);
    const float base = 352 + d.roll(-6, 10);
    if (i % 3 == 1) {
      // A brain coral mound, half sunk in the sand, with its winding grooves.
      const float rx = d.roll(30, 42), ry = d.roll(22, 28);
      std::vector<point> mound;
      for (int k = 0; k <= 24; ++k) {
        const float a = pi + pi * static_cast<float>(k) / 24.0f;
        mound.push_back({x + std::cos(a) * rx, base + 6 + std::sin(a) * ry});
      }
      c.add_polygon(mound);
      c.apply_paint(vertical(base - ry,
                             mix(corals[static_cast<std::size_t>(i) % corals.size()], white, 0.25f),
                             base + 6, corals[static_cast<std::size_t>(i) % corals.size()]));
      for (int k = 1; k < 4; ++k) {
        std::vector<point> groove;
        const float kr = static_cast<float>(k) / 4.0f;
        for (int j = 0; j <= 16; ++j) {
          const float a = pi + pi * static_cast<float>(j) / 16.0f;
          groove.push_back({x + std::cos(a) * rx * kr, base + 6 + std::sin(a) * ry * kr +
                                                           std::sin(static_cast<float>(j)) * 1.5f});
        }
        c.add_stroke(groove, 1.6f);
      }
      c.apply_colour(hex(0x7A3B3B), 0.25f);
    } else {
      coral_branch(c, d, {x, base + 8}, -pi / 2 + d.roll(-0.2f, 0.2f), d.roll(24, 34), 9, 3);
      c.apply_colour(corals[static_cast<std::size_t>(i) % corals.size()]);
    }
  }
  for (int i = 0; i < 5; ++i) {
    const float x = d.roll(0, pic_w);
    std::vector<point> weed;
    const float h = d.roll(60, 120);
    for (int k = 0; k <= 10; ++k) {
      const float t = static_cast<float>(k) / 10.0f;
      weed.push_back({x + std::sin(t * 5 + static_cast<float>(i)) * 8, pic_h - h * t});
    }
    c.add_stroke(weed, 7, 2);
  }
  c.apply_colour(hex(0x4FA36E), 0.85f);
  for (int i = 0; i < 22; ++i) {
    const float x = d.roll(0, pic_w), y = d.roll(20, 330), r = d.roll(2, 6);
    c.add_field(x - r - 2, y - r - 2, x + r + 2, y + r + 2, [=](float px, float py) {
      const float dist = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      return 1.2f - std::abs(dist - r) * 1.3f;
    });
  }
  c.apply_colour(white, 0.55f);
}

// A beach; with `towers`, the high-rises of a resort city stand along the shore behind it. A
// tropical beach has its palm; a southern one a dune of coastal heath instead, where no palm grows.
void beach_scene(raster& c, dice& d, bool towers, bool tropical = true) {
  constexpr float hz = 180;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x6FB4E6)}, {1, hex(0xDDF0F8)}}));
  scenery::sun(c, 540, 62, 26, hex(0xFFFBE8), hex(0xFFF1BF));
  scenery::cloud(c, d.roll(90, 250), d.roll(45, 75), 20, 0.9f);
  if (towers) {
    const auto tall = scenery::skyline(c, d, hz + 2, 40, 150, 14, 30, hex(0xE4E6EA));
    scenery::windows(c, d, tall, hz + 2, hex(0x8CA8C4), 0.5f, 0.7f);
  }
  c.add_rect(0, hz, pic_w, 290);
  c.apply_paint(
      vertical_ramp(hz, 280, {{0, hex(0x3C92C2)}, {0.6f, hex(0x4FB8C9)}, {1, hex(0x8FDDD5)}}));
  scenery::wave_lines(c, d, hz + 3, 262, 30, white, 0.5f);
  auto shore = [](float x) { return 268 + 9 * std::sin(x * 0.018f) + 4 * std::sin(x * 0.05f + 1); };
  c.add_polygon(scenery::ridge(pic_h + 2, [&](float x) { return shore(x) - 7; }));
  c.apply_colour(white, 0.85f);
  c.add_polygon(scenery::ridge(pic_h + 2, shore));
  c.apply_paint(
      vertical_ramp(262, pic_h, {{0, hex(0xD9C49A)}, {0.12f, hex(0xF2DDB0)}, {1, hex(0xEBC98E)}}));
  c.add_polygon(scenery::ridge(pic_h + 2, [&](float x) { return shore(x) + 3; }));
  c.apply_paint(
      [&](float x, float y) {
        return mix(hex(0xC9AE7E), hex(0xF2DDB0), smooth(shore(x) + 2, shore(x) + 16, y));
      },
      0.6f);
  for (int i = 0; i < 140; ++i) {
    const float y = d.roll(290, pic_h);
    c.add_disc(d.roll(0, pic_w), y, d.roll(0.5f, 1.3f));
  }
  c.apply_colour(hex(0xB89A68), 0.5f);
  if (tropical) {
    scenery::palm(c, 585, 372, 220, -0.25f, hex(0x9C7A55), hex(0x4E9A4E));
    return;
  }
  auto dune = [](float x) {
    return x < 420 ? pic_h + 40.0f : 262 + 0.004f * (x - 650) * (x - 650);
  };
  c.add_polygon(scenery::ridge(pic_h + 2, dune));
  c.apply_paint(vertical(260, hex(0xE8D2A0), pic_h, hex(0xD4B884)));
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 70; ++i) {
      const float x = d.roll(450, 650), top = dune(x);
      const float y = top + 4 + (pic_h - top) * d.roll(0, 1) * d.roll(0, 1);
      c.add_ellipse(x, y, d.roll(8, 16) - 3.0f * static_cast<float>(pass), d.roll(5, 9));
    }
    c.apply_colour(pass == 0 ? hex(0x5E7A48) : hex(0x8EA866));
  }
}

void draw_beach(raster& c, dice& d) {
  beach_scene(c, d, false);
}

void draw_surf_city(raster& c, dice& d) {
  beach_scene(c, d, true);
}

void draw_southern_beach(raster& c, dice& d) {
  beach_scene(c, d, false, false);
}

void draw_city(raster& c, dice& d) {
  constexpr float base = 300;
  c.fill(vertical_ramp(
      0, base,
      {{0, hex(0x4E5F9E)}, {0.45f, hex(0xA889B6)}, {0.8f, hex(0xF0A988)}, {1, hex(0xF8C58E)}}));
  c.glow(470, base - 30, 230, 130, hex(0xFFD9A0), 0.45f);
  c.add_disc(470, base - 40, 26);
  c.apply_colour(hex(0xFFE3B0), 0.9f);
  for (int i = 0; i < 14; ++i) c.add_disc(d.roll(0, pic_w), d.roll(8, 90), d.roll(0.6f, 1.2f));
  c.apply_colour(white, 0.7f);
  scenery::skyline(c, d, base, 60, 120, 22, 44, hex(0x8C7FA8));
  const auto near = scenery::skyline(c, d, base, 25, 95, 26, 52, hex(0x3D3A5C));
  scenery::windows(c, d, near, base, hex(0xFFD88A), 0.35f, 0.85f);
  c.add_rect(0, base, pic_w, pic_h);
  c.apply_paint(vertical(base, hex(0x3B4A78), pic_h, hex(0x1F2A4E)));
  for (const scenery::tower& t : near) {
    for (int k = 0; k < 3; ++k) {
      const float x = d.roll(t.x0, t.x1), y = base + d.roll(4, 60);
      c.add_rect(x, y, x + d.roll(6, 16), y + 1.6f);
    }
  }
  c.apply_colour(hex(0xFFCF8A), 0.45f);
  scenery::wave_lines(c, d, base + 4, pic_h, 24, hex(0xB9A8D6), 0.25f);
}

// The water, its crests and the boats of every harbour.
void harbour_water(raster& c, dice& d, float hz, bool boats = true) {
  c.add_rect(0, hz, pic_w, pic_h);
  c.apply_paint(vertical_ramp(hz, pic_h, {{0, hex(0x5FA6CC)}, {1, hex(0x24628F)}}));
  scenery::wave_lines(c, d, hz + 3, pic_h, 60, hex(0xDDEFF7), 0.4f);
  if (!boats) return;
  scenery::sailboat(c, 360, hz + 22, 12, hex(0x3A4A62), white);
  scenery::sailboat(c, d.roll(560, 610), hz + 70, 22, hex(0x8C3B3B), hex(0xFFF8EC));
  scenery::sailboat(c, 45, hz + 110, 28, hex(0x2F4F6F), white);
}

// Sydney's harbour: the steel arch bridge on the left and the sail roofs on the right-hand point.
void draw_sydney_harbour(raster& c, dice& d) {
  constexpr float hz = 250;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x6FAEE0)}, {1, hex(0xE4F1F7)}}));
  scenery::cloud(c, d.roll(250, 400), d.roll(40, 70), 18, 0.85f);
  c.add_polygon(scenery::ridge(hz + 2, [](float x) {
    return hz - 28 - 14 * std::sin(x * 0.01f + 0.5f) - 6 * std::sin(x * 0.035f);
  }));
  c.apply_colour(hex(0xA7C3BD));
  scenery::skyline(c, d, hz + 1, 10, 46, 14, 26, hex(0xB4BFCB));
  std::vector<point> arch;
  for (int i = 0; i <= 24; ++i) {
    const float t = static_cast<float>(i) / 24.0f;
    arch.push_back({-70 + 230 * t, hz - 30 - 62 * (1 - (2 * t - 1) * (2 * t - 1))});
  }
  c.add_stroke(arch, 7);
  std::vector<point> arch_low;
  for (int i = 0; i <= 24; ++i) {
    const float t = static_cast<float>(i) / 24.0f;
    arch_low.push_back({-62 + 214 * t, hz - 24 - 52 * (1 - (2 * t - 1) * (2 * t - 1))});
  }
  c.add_stroke(arch_low, 3);
  for (int i = 1; i < 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    const float x = -70 + 230 * t;
    c.add_rect(x - 0.8f, hz - 30 - 62 * (1 - (2 * t - 1) * (2 * t - 1)), x + 0.8f, hz - 30);
  }
  c.add_rect(-5, hz - 34, 210, hz - 27);
  c.add_rect(156, hz - 58, 174, hz);
  c.apply_colour(hex(0x66707F));
  c.add_rect(500, hz - 16, 650, hz + 1);
  c.apply_colour(hex(0xD9CBB4));
  for (int i = 0; i < 4; ++i) {
    const float x = 515 + static_cast<float>(i) * 30;
    const float h = 52 - static_cast<float>(i) * 8;
    std::vector<point> shell;
    for (int k = 0; k <= 10; ++k) {
      const float t = static_cast<float>(k) / 10.0f;
      shell.push_back(
          {x + 34 * t - 10 * t * t, hz - 16 - h * std::sin(t * pi * 0.5f) * (1 - t * 0.6f)});
    }
    shell.push_back({x + 28, hz - 16});
    shell.push_back({x - 4, hz - 16});
    c.add_polygon(shell);
  }
  c.apply_paint(vertical(hz - 70, hex(0xFFFFFF), hz - 16, hex(0xE7E1D6)));
  harbour_water(c, d, hz);
}

// Any harbour town: green hills and a low town along the far shore, no landmark of its own.
void draw_harbour(raster& c, dice& d) {
  constexpr float hz = 250;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x6FAEE0)}, {1, hex(0xE4F1F7)}}));
  scenery::cloud(c, d.roll(80, 200), d.roll(40, 70), 18, 0.85f);
  scenery::cloud(c, d.roll(420, 560), d.roll(50, 80), 14, 0.8f);
  c.add_polygon(scenery::ridge(hz + 2, [](float x) {
    return hz - 28 - 14 * std::sin(x * 0.01f + 0.5f) - 6 * std::sin(x * 0.035f);
  }));
  c.apply_colour(hex(0xA7C3BD));
  const auto town = scenery::skyline(c, d, hz + 1, 8, 30, 12, 24, hex(0xC9CDD2));
  scenery::windows(c, d, town, hz + 1, hex(0x8C98A8), 0.3f, 0.5f);
  harbour_water(c, d, hz);
}

// Hobart: the town along the Derwent under the broad bulk of kunanyi / Mount Wellington, its
// dolerite cliffs pale along the top.
void draw_hobart(raster& c, dice& d) {
  constexpr float hz = 262;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x7FAED8)}, {1, hex(0xE6EEF2)}}));
  scenery::cloud(c, d.roll(430, 560), d.roll(40, 60), 16, 0.8f);
  auto mountain = [](float x) {
    const float body = std::exp(-std::pow((x - 250) / 230, 2.0f));
    return hz - 20 - 150 * std::pow(body, 0.6f) - 6 * std::sin(x * 0.05f) * body;
  };
  c.add_polygon(scenery::ridge(hz + 2, mountain, 4));
  c.apply_paint(vertical(hz - 175, hex(0x5E7A8E), hz, hex(0x3F6A5A)));
  // The organ-pipe cliffs along the summit plateau.
  c.add_polygon([&] {
    std::vector<point> band;
    for (float x = 120; x <= 380; x += 4) band.push_back({x, mountain(x) - 1});
    for (float x = 380; x >= 120; x -= 4)
      band.push_back({x, mountain(x) + 16 * std::exp(-std::pow((x - 250) / 100, 2.0f))});
    return band;
  }());
  c.apply_colour(hex(0xA9ADA8), 0.75f);
  for (float x = 150; x < 350; x += 7) {
    const float top = mountain(x);
    c.add_rect(x, top + 2, x + 1.2f, top + 14 * std::exp(-std::pow((x - 250) / 100, 2.0f)));
  }
  c.apply_colour(hex(0x6E7470), 0.6f);
  c.add_polygon(scenery::ridge(hz + 2, [](float x) {
    return hz - 12 - 8 * std::sin(x * 0.015f + 1) - 4 * std::sin(x * 0.05f);
  }));
  c.apply_colour(hex(0x55805E));
  const auto town = scenery::skyline(c, d, hz + 1, 6, 26, 10, 20, hex(0xE4DED2));
  scenery::windows(c, d, town, hz + 1, hex(0x8C98A8), 0.3f, 0.5f);
  harbour_water(c, d, hz);
}

// The tropical north: a flat shore of palms under a heavy, building sky.
void draw_tropical_coast(raster& c, dice& d) {
  constexpr float hz = 240;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x4E5E7E)}, {0.55f, hex(0x9AA2B0)}, {1, hex(0xF0D6A8)}}));
  for (int i = 0; i < 6; ++i) {
    scenery::cloud(c, d.roll(40, 600), d.roll(30, 120), d.roll(26, 40), 0.9f, hex(0x5A6478),
                   hex(0x3E4658));
  }
  c.add_polygon(scenery::ridge(hz + 2, [](float x) { return hz - 4 - 2 * std::sin(x * 0.05f); }));
  c.apply_colour(hex(0x4E6A4E));
  const auto town = scenery::skyline(c, d, hz - 2, 4, 22, 10, 22, hex(0xD8D4C8));
  scenery::windows(c, d, town, hz - 2, hex(0x8C98A8), 0.3f, 0.5f);
  c.add_rect(0, hz, pic_w, pic_h);
  c.apply_paint(vertical_ramp(hz, pic_h, {{0, hex(0x6AA8A8)}, {1, hex(0x2F6E7A)}}));
  scenery::wave_lines(c, d, hz + 3, pic_h, 60, hex(0xE6F2EE), 0.45f);
  c.add_polygon(scenery::ridge(pic_h + 2, [](float x) {
    return 350 + 0.0009f * (x - 640) * (x - 640) * 0.3f + 4 * std::sin(x * 0.03f);
  }));
  c.apply_paint(vertical(340, hex(0xE8D4A4), pic_h, hex(0xC8AE78)));
  scenery::palm(c, 560, 385, 210, -0.45f, hex(0x8F6E4B), hex(0x3F7A46));
  scenery::palm(c, 610, 392, 170, -0.55f, hex(0x9C7A55), hex(0x4E8A4E));
  scenery::palm(c, 40, 396, 150, -0.35f, hex(0x9C7A55), hex(0x4E8A4E), false);
}

// A wide bay: open water to a low shore, with the city far off where the bay ends.
void draw_bay(raster& c, dice& d) {
  constexpr float hz = 220;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x7FA9D4)}, {1, hex(0xE8EEF0)}}));
  scenery::cloud(c, d.roll(80, 220), d.roll(40, 80), 20, 0.85f);
  scenery::cloud(c, d.roll(420, 560), d.roll(50, 90), 15, 0.8f);
  c.add_polygon(scenery::ridge(hz + 2, [](float x) { return hz - 5 - 3 * std::sin(x * 0.02f); }));
  c.apply_colour(hex(0x9AAE9A));
  scenery::skyline(c, d, hz - 3, 10, 48, 6, 14, hex(0x9AA4B4));
  c.add_rect(0, hz, pic_w, pic_h);
  c.apply_paint(vertical_ramp(hz, pic_h, {{0, hex(0x7AB0CC)}, {1, hex(0x2E6A94)}}));
  scenery::wave_lines(c, d, hz + 3, pic_h, 70, hex(0xDDEFF7), 0.4f);
  c.add_polygon(scenery::ridge(pic_h + 2, [](float x) {
    return pic_h - 30 + 0.0004f * (x - 120) * (x - 120) * (x > 120 ? 3.0f : 0.5f) - 10;
  }));
  c.apply_paint(vertical(pic_h - 50, hex(0xE6D4A8), pic_h, hex(0xCDB480)));
  scenery::sailboat(c, d.roll(430, 520), hz + 40, 16, hex(0x3A4A62), white);
}

// A cove as the First Fleet found it: bush on low sandstone headlands, and no town at all.
void draw_cove(raster& c, dice& d) {
  constexpr float hz = 235;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x8FB8DA)}, {1, hex(0xF0EEE0)}}));
  scenery::cloud(c, d.roll(300, 460), d.roll(40, 70), 20, 0.85f);
  c.add_polygon(scenery::ridge(hz + 2, [](float x) {
    return hz - 18 - 12 * std::sin(x * 0.012f + 0.5f) - 5 * std::sin(x * 0.04f);
  }));
  c.apply_colour(hex(0x8CA88C));
  c.add_polygon(scenery::ridge(
      hz + 40, [](float x) { return hz - 20 + 0.0016f * (x - 40) * (x - 40) * (x < 40 ? 0 : 1); }));
  c.apply_colour(hex(0x5E7E4C));
  c.add_rect(0, hz, pic_w, pic_h);
  c.apply_paint(vertical_ramp(hz, pic_h, {{0, hex(0x6AAAC8)}, {1, hex(0x2A6690)}}));
  scenery::wave_lines(c, d, hz + 3, pic_h, 50, hex(0xDDEFF7), 0.35f);
  // The near headland: sandstone ledges under bush.
  c.add_polygon({{640, hz - 30}, {560, hz - 24}, {500, hz + 4}, {470, hz + 30}, {640, hz + 60}});
  c.apply_paint(vertical(hz - 30, hex(0xC9A878), hz + 60, hex(0x8E6E4A)));
  for (int i = 0; i < 10; ++i)
    c.add_disc(d.roll(510, 650), d.roll(hz - 40, hz - 16), d.roll(10, 18));
  c.apply_colour(hex(0x4E6E3E));
  scenery::gum_tree(c, d, 600, hz - 20, 120, hex(0xE6DCCB), hex(0x5F7D45), hex(0x86A05E));
}

// A city across a broad river on a bright day, with palms on the near bank.
void draw_river_city(raster& c, dice& d) {
  constexpr float base = 250;
  c.fill(vertical_ramp(0, base, {{0, hex(0x5FA2DE)}, {1, hex(0xDCEEF8)}}));
  scenery::sun(c, 560, 60, 24, hex(0xFFFBE8), hex(0xFFF1BF));
  scenery::cloud(c, d.roll(80, 220), d.roll(40, 70), 18, 0.85f);
  scenery::skyline(c, d, base, 50, 120, 20, 40, hex(0xA8B8CC));
  const auto near = scenery::skyline(c, d, base, 25, 100, 24, 48, hex(0x6E8298));
  scenery::windows(c, d, near, base, hex(0xD8E8F4), 0.4f, 0.8f);
  c.add_rect(0, base - 4, pic_w, base + 2);
  c.apply_colour(hex(0x5E8A5A));
  c.add_rect(0, base, pic_w, pic_h);
  c.apply_paint(vertical_ramp(base, pic_h, {{0, hex(0x6A9EB8)}, {1, hex(0x2E5E80)}}));
  for (const scenery::tower& t : near) {
    for (int k = 0; k < 3; ++k) {
      const float x = d.roll(t.x0, t.x1), y = base + d.roll(4, 50);
      c.add_rect(x, y, x + d.roll(6, 16), y + 1.4f);
    }
  }
  c.apply_colour(hex(0xCFE2EE), 0.4f);
  scenery::wave_lines(c, d, base + 4, pic_h, 30, hex(0xDDEFF7), 0.3f);
  c.add_polygon(scenery::ridge(pic_h + 2, [](float x) { return 370 + 6 * std::sin(x * 0.02f); }));
  c.apply_paint(vertical(365, hex(0x7AA85E), pic_h, hex(0x5A8A46)));
  scenery::palm(c, 600, 380, 170, -0.2f, hex(0x9C7A55), hex(0x4E9A4E), false);
}

// The sun on the sea's horizon, at dawn or at dusk, and a dark headland against it.
void draw_low_sun(raster& c, dice& d) {
  constexpr float hz = 255;
  c.fill(vertical_ramp(
      0, hz,
      {{0, hex(0x3A4A7E)}, {0.5f, hex(0xB88AA0)}, {0.85f, hex(0xF6B88A)}, {1, hex(0xFFD9A0)}}));
  c.glow(400, hz, 300, 140, hex(0xFFD090), 0.55f);
  scenery::cloud(c, d.roll(120, 240), d.roll(60, 100), 22, 0.6f, hex(0xE8A8A0), hex(0x9A7090));
  c.add_field(360, hz - 40, 440, hz, [](float x, float y) {
    return std::min(hz - y, 30 - std::sqrt((x - 400) * (x - 400) + (y - hz) * (y - hz))) + 0.5f;
  });
  c.apply_colour(hex(0xFFF0C8));
  c.add_rect(0, hz, pic_w, pic_h);
  c.apply_paint(
      vertical_ramp(hz, pic_h, {{0, hex(0xC89090)}, {0.4f, hex(0x6A5A7A)}, {1, hex(0x2E3458)}}));
  for (int i = 0; i < 40; ++i) {
    const float t = d.roll();
    const float y = hz + 3 + (pic_h - hz) * t * t * 0.8f;
    const float w = 4 + 24 * t;
    const float x = 400 + d.roll(-1, 1) * (20 + 60 * t);
    c.add_rect(x - w / 2, y, x + w / 2, y + 1 + 1.5f * t);
  }
  c.apply_colour(hex(0xFFE0B0), 0.6f);
  c.add_polygon(
      {{-2, hz - 70}, {60, hz - 78}, {130, hz - 50}, {190, hz - 20}, {230, hz + 4}, {-2, hz + 30}});
  c.apply_colour(hex(0x2A2232));
  c.add_polygon(
      scenery::ridge(pic_h + 2, [](float x) { return pic_h - 22 + 6 * std::sin(x * 0.02f); }));
  c.apply_colour(hex(0x1E1A28));
}

void draw_sky(raster& c, dice& d) {
  c.fill(vertical_ramp(0, pic_h, {{0, hex(0x4B8FD8)}, {0.75f, hex(0xA9D6F2)}, {1, hex(0xD5ECF7)}}));
  scenery::sun(c, 90, 70, 30, hex(0xFFFCEB), hex(0xFFF4C8));
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * pi / 6 + 0.2f;
    c.add_segment({90 + std::cos(a) * 44, 70 + std::sin(a) * 44},
                  {90 + std::cos(a) * 70, 70 + std::sin(a) * 70}, 4, 1);
  }
  c.apply_colour(hex(0xFFF4C8), 0.6f);
  scenery::cloud(c, d.roll(400, 560), d.roll(50, 90), 28, 0.95f);
  scenery::cloud(c, d.roll(230, 320), d.roll(300, 330), 24, 0.9f);
  scenery::cloud(c, d.roll(560, 640), d.roll(240, 290), 20, 0.85f);
  scenery::cloud(c, d.roll(20, 90), d.roll(250, 300), 18, 0.85f);
  for (int i = 0; i < 5; ++i) {
    const float x = d.roll(200, 440), y = d.roll(30, 110), s = d.roll(5, 9);
    c.add_stroke({{x - s, y - s * 0.4f}, {x - s * 0.4f, y - s * 0.55f}, {x, y}}, 1.8f);
    c.add_stroke({{x, y}, {x + s * 0.4f, y - s * 0.55f}, {x + s, y - s * 0.4f}}, 1.8f);
  }
  c.apply_colour(hex(0x3B4A5E), 0.75f);
  c.add_polygon(scenery::ridge(
      pic_h + 2, [](float x) { return 372 + 10 * std::sin(x * 0.01f) + 5 * std::sin(x * 0.03f); }));
  c.apply_paint(vertical(360, hex(0x8DBA72), pic_h, hex(0x5E9250)));
}

void draw_night(raster& c, dice& d) {
  c.fill(vertical_ramp(
      0, pic_h,
      {{0, hex(0x0B1230)}, {0.6f, hex(0x1D2A5C)}, {0.85f, hex(0x3A3C72)}, {1, hex(0x5A4A78)}}));
  for (int i = 0; i < 40; ++i) {
    const float t = static_cast<float>(i) / 40.0f;
    c.glow(640 * t, 40 + 260 * t + d.roll(-10, 10), d.roll(40, 70), hex(0x8C94C8), 0.12f);
  }
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < 70; ++i)
      c.add_disc(d.roll(0, pic_w), d.roll(0, 340), 0.5f + 0.45f * static_cast<float>(pass));
    c.apply_colour(hex(0xF4F1FF), 0.45f + 0.25f * static_cast<float>(pass));
  }
  // The Southern Cross, with the small fifth star.
  const point cross{78, 68};
  const std::array<std::array<float, 3>, 5> stars = {
      {{0, -40, 3.0f}, {6, 40, 3.5f}, {-29, 1, 3.2f}, {28, -7, 2.7f}, {14, 17, 2.0f}}};
  for (const auto& s : stars) {
    c.glow(cross.x + s[0], cross.y + s[1], s[2] * 6, hex(0xDCE4FF), 0.5f);
    for (const auto& a : {0.0f, pi / 2}) {
      c.add_ellipse(cross.x + s[0], cross.y + s[1], s[2] * 2.6f, 0.7f, a);
    }
    c.add_disc(cross.x + s[0], cross.y + s[1], s[2] * 0.65f);
  }
  c.apply_colour(white);
  c.glow(555, 70, 90, hex(0xFFF1C8), 0.25f);
  c.add_field(520, 35, 590, 105, [](float x, float y) {
    const float outer = 30 - std::sqrt((x - 555) * (x - 555) + (y - 70) * (y - 70)) + 0.5f;
    const float inner = std::sqrt((x - 568) * (x - 568) + (y - 62) * (y - 62)) - 27 + 0.5f;
    return std::min(outer, inner);
  });
  c.apply_colour(hex(0xFFF3CF));
  c.add_polygon(scenery::ridge(pic_h + 2, [](float x) {
    return 330 - 22 * std::exp(-std::pow((x - 480) / 90, 2.0f)) + 6 * std::sin(x * 0.02f);
  }));
  c.apply_colour(hex(0x1A1F3F));
  c.add_polygon(scenery::ridge(pic_h + 2, [](float x) {
    return 360 + 8 * std::sin(x * 0.012f + 2) + 3 * std::sin(x * 0.05f);
  }));
  c.apply_colour(hex(0x0E1228));
}

void draw_rainforest(raster& c, dice& d) {
  c.fill(vertical_ramp(0, pic_h, {{0, hex(0xD4EBCB)}, {0.5f, hex(0x8DBE84)}, {1, hex(0x2F5E3A)}}));
  c.glow(470, 0, 380, 300, hex(0xFBFBE0), 0.5f);
  const std::array<rgb, 3> depth = {hex(0x9CC497), hex(0x6E9E6A), hex(0x3E6B45)};
  for (int layer = 0; layer < 3; ++layer) {
    const float lf = static_cast<float>(layer);
    for (int i = 0; i < 6 - layer; ++i) {
      const float x = d.roll(0, pic_w), w = 8 + 8 * lf;
      c.add_stroke({{x, pic_h + 5}, {x + d.roll(-10, 10), 180}, {x + d.roll(-15, 15), -5}}, w,
                   w * 0.6f);
    }
    for (int i = 0; i < 12; ++i)
      c.add_disc(d.roll(-20, 660), d.roll(-20, 40 + 20 * lf), d.roll(30, 60));
    c.apply_colour(depth[static_cast<std::size_t>(layer)]);
  }
  for (int i = 0; i < 5; ++i) {
    const float x = d.roll(260, 640);
    c.add_polygon({{x, -5}, {x + 30, -5}, {x - 160, pic_h}, {x - 220, pic_h}});
  }
  c.apply_colour(hex(0xFFFFE6), 0.1f);
  for (int i = 0; i < 7; ++i) {
    const float x = d.roll(0, pic_w), len = d.roll(60, 160);
    std::vector<point> vine;
    for (int k = 0; k <= 8; ++k) {
      const float t = static_cast<float>(k) / 8.0f;
      vine.push_back({x + std::sin(t * 4) * 6, -2 + len * t});
    }
    c.add_stroke(vine, 2.5f, 1.5f);
  }
  c.apply_colour(hex(0x35603A), 0.8f);
  c.add_polygon(
      scenery::ridge(pic_h + 2, [](float x) { return 350 + 8 * std::sin(x * 0.015f + 2); }));
  c.apply_paint(vertical(340, hex(0x4A7A45), pic_h, hex(0x24462A)));
  // Tree ferns in the understorey.
  scenery::palm(c, d.roll(40, 80), 372, 150, 0.12f, hex(0x4B3B2C), hex(0x5E9F57), false);
  scenery::palm(c, d.roll(560, 600), 380, 130, -0.1f, hex(0x463628), hex(0x6AAE5F), false);
  // Big leaves in the corners.
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 6; ++i) {
      const float x = side == 0 ? d.roll(-20, 110) : d.roll(530, 660);
      const float a = (side == 0 ? -0.6f : -2.5f) + d.roll(-0.5f, 0.5f);
      const float len = d.roll(70, 110);
      const point base{x, pic_h + 10};
      const point tip{x + std::cos(a) * len, pic_h + 10 + std::sin(a) * len};
      c.add_ellipse((base.x + tip.x) / 2, (base.y + tip.y) / 2, len / 2, len * 0.16f, a);
    }
  }
  c.apply_paint(vertical(280, hex(0x4E8F4E), pic_h, hex(0x1F4A2A)));
  scenery::grass_tufts(c, d, 360, 400, 30, hex(0x2A5A33), 0.9f);
  for (const rgb colour : {hex(0xE8656B), hex(0xF4A3B8), hex(0xF6D36B)}) {
    for (int i = 0; i < 5; ++i) {
      const float x = d.roll(0, pic_w), y = d.roll(355, 395);
      for (int k = 0; k < 5; ++k) {
        const float a = static_cast<float>(k) * 2 * pi / 5;
        c.add_disc(x + std::cos(a) * 3.2f, y + std::sin(a) * 3.2f, 2.6f);
      }
    }
    c.apply_colour(colour, 0.95f);
  }
}

void draw_bush(raster& c, dice& d) {
  constexpr float hz = 255;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x94C4E3)}, {1, hex(0xEDF2E2)}}));
  scenery::sun(c, 120, 60, 22, hex(0xFFFBEA), hex(0xFFF6D6));
  scenery::cloud(c, d.roll(380, 560), d.roll(45, 80), 18, 0.85f);
  c.add_polygon(scenery::ridge(pic_h, [](float x) {
    return hz - 30 - 18 * std::sin(x * 0.008f + 1) - 8 * std::sin(x * 0.03f);
  }));
  c.apply_colour(hex(0xA9BFA6));
  c.add_polygon(scenery::ridge(pic_h, [](float x) {
    return hz - 6 - 10 * std::sin(x * 0.012f + 3) - 4 * std::sin(x * 0.04f);
  }));
  c.apply_colour(hex(0x8EA676));
  c.add_polygon(
      scenery::ridge(pic_h + 2, [](float x) { return hz + 10 + 6 * std::sin(x * 0.01f); }));
  c.apply_paint(vertical(hz, hex(0xD2C387), pic_h, hex(0xA79A5C)));
  scenery::grass_tufts(c, d, hz + 20, pic_h + 10, 70, hex(0x8B8A4A), 0.7f);
  scenery::gum_tree(c, d, d.roll(30, 90), hz + 90, 220, hex(0xEDE6DA), hex(0x5F7D45),
                    hex(0x86A05E));
  scenery::gum_tree(c, d, d.roll(560, 610), hz + 70, 190, hex(0xE6DCCB), hex(0x657F4A),
                    hex(0x8DA564));
  scenery::gum_tree(c, d, d.roll(400, 470), hz + 18, 80, hex(0xE2D7C3), hex(0x73895A),
                    hex(0x8FA26C));
}

void draw_snow(raster& c, dice& d) {
  constexpr float hz = 270;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x9EC5EA)}, {1, hex(0xEEF5FB)}}));
  struct peak {
    float x, top, half;
  };
  const std::array<peak, 4> peaks = {
      {{110, 95, 190}, {330, 55, 230}, {520, 110, 180}, {650, 140, 150}}};
  for (const peak& p : peaks) {
    c.add_polygon({{p.x - p.half, hz + 5},
                   {p.x - p.half * 0.3f, p.top + 45},
                   {p.x, p.top},
                   {p.x + p.half * 0.25f, p.top + 40},
                   {p.x + p.half, hz + 5}});
  }
  c.apply_colour(hex(0x8A9FBF));
  for (const peak& p : peaks) {
    c.add_polygon({{p.x, p.top},
                   {p.x + p.half * 0.25f, p.top + 40},
                   {p.x + p.half, hz + 5},
                   {p.x + p.half * 0.2f, hz + 5}});
  }
  c.apply_colour(hex(0x6F86A9), 0.6f);
  for (const peak& p : peaks) {
    const float drop = (hz - p.top) * 0.42f;
    c.add_polygon({{p.x, p.top},
                   {p.x + p.half * 0.25f, p.top + 40},
                   {p.x + p.half * 0.42f, p.top + drop},
                   {p.x + p.half * 0.18f, p.top + drop * 0.8f},
                   {p.x, p.top + drop},
                   {p.x - p.half * 0.2f, p.top + drop * 0.78f},
                   {p.x - p.half * 0.45f, p.top + drop * 1.05f},
                   {p.x - p.half * 0.3f, p.top + 45}});
  }
  c.apply_paint(vertical(40, white, hz - 60, hex(0xDCE7F3)));
  c.add_polygon(
      scenery::ridge(pic_h + 2, [](float x) { return hz - 4 + 8 * std::sin(x * 0.01f + 1); }));
  c.apply_paint(vertical(hz, hex(0xF6FAFF), pic_h, hex(0xD6E3F0)));
  for (int i = 0; i < 10; ++i) {
    const float x = i < 5 ? d.roll(0, 130) : d.roll(510, 640);
    const float g = d.roll(hz + 20, pic_h - 10);
    scenery::pine(c, x, g, 30 + (g - hz) * 0.9f, hex(0x2F5D50), 0.9f);
  }
  for (int i = 0; i < 150; ++i) c.add_disc(d.roll(0, pic_w), d.roll(0, pic_h), d.roll(0.8f, 2.2f));
  c.apply_colour(white, 0.85f);
}

// The Australian high country: broad, rounded snowy tops above the tree line and twisted snow
// gums below, no alpine spires.
void draw_high_country(raster& c, dice& d) {
  constexpr float hz = 260;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x8FBDE6)}, {1, hex(0xEEF5FB)}}));
  scenery::cloud(c, d.roll(80, 200), d.roll(40, 70), 18, 0.8f);
  c.add_polygon(scenery::ridge(hz + 4, [](float x) {
    return hz - 40 - 70 * std::exp(-std::pow((x - 360) / 170, 2.0f)) -
           25 * std::exp(-std::pow((x - 100) / 120, 2.0f)) - 4 * std::sin(x * 0.03f);
  }));
  c.apply_paint(vertical(hz - 120, white, hz, hex(0xD8E4F0)));
  // Rock showing through on the windward slopes.
  for (int i = 0; i < 14; ++i) {
    const float x = d.roll(200, 560);
    c.add_ellipse(x, hz - 30 - 50 * std::exp(-std::pow((x - 360) / 170, 2.0f)) + d.roll(0, 20),
                  d.roll(6, 16), d.roll(1.5f, 3));
  }
  c.apply_colour(hex(0x8E9AAA), 0.5f);
  c.add_polygon(
      scenery::ridge(pic_h + 2, [](float x) { return hz - 4 + 8 * std::sin(x * 0.01f + 1); }));
  c.apply_paint(vertical(hz, hex(0xF6FAFF), pic_h, hex(0xD6E3F0)));
  scenery::gum_tree(c, d, d.roll(40, 90), pic_h - 10, 170, hex(0xE8E2EA), hex(0x5E7A5E),
                    hex(0x88A280));
  scenery::gum_tree(c, d, d.roll(560, 610), pic_h - 30, 140, hex(0xE2DCE6), hex(0x5E7A5E),
                    hex(0x88A280));
  for (int i = 0; i < 120; ++i) c.add_disc(d.roll(0, pic_w), d.roll(0, pic_h), d.roll(0.8f, 2.0f));
  c.apply_colour(white, 0.8f);
}

void draw_parchment(raster& c, dice& d) {
  const std::uint32_t seed = static_cast<std::uint32_t>(d.state());
  c.fill([&](float x, float y) {
    const float n =
        dice::noise(x / 60, y / 60, seed) * 0.6f + dice::noise(x / 14, y / 14, seed + 7) * 0.4f;
    const float dx = (x - pic_w / 2.0f) / (pic_w / 2.0f), dy = (y - pic_h / 2.0f) / (pic_h / 2.0f);
    const float edge = smooth(0.55f, 1.35f, std::sqrt(dx * dx * 0.8f + dy * dy));
    return mix(mix(hex(0xF4E6C4), hex(0xE6D0A0), n), hex(0xB98E55), edge * 0.75f);
  });
  for (int i = 0; i < 10; ++i) {
    const float y = i < 5 ? 46 + static_cast<float>(i) * 13 : 300 + static_cast<float>(i - 5) * 13;
    const float x = d.roll(50, 80);
    c.add_rect(x, y, x + d.roll(200, 520), y + 1.3f);
  }
  c.apply_colour(hex(0x8A6A44), 0.18f);
  for (const float inset : {18.0f, 25.0f}) {
    c.add_polygon({{inset, inset},
                   {pic_w - inset, inset},
                   {pic_w - inset, pic_h - inset},
                   {inset, pic_h - inset},
                   {inset, inset},
                   {inset + 2, inset + 2},
                   {inset + 2, pic_h - inset - 2},
                   {pic_w - inset - 2, pic_h - inset - 2},
                   {pic_w - inset - 2, inset + 2},
                   {inset + 2, inset + 2}});
  }
  for (const point corner : {point{22, 22}, point{pic_w - 22, 22}, point{22, pic_h - 22},
                             point{pic_w - 22, pic_h - 22}}) {
    c.add_polygon(raster::star_points(corner.x, corner.y, 9, 3, 4, 0));
  }
  c.apply_colour(hex(0x8B6A3E), 0.7f);
  c.add_disc(560, 335, 26);
  c.apply_colour(hex(0xA83A34));
  c.add_field(530, 305, 590, 365, [](float x, float y) {
    const float r = std::sqrt((x - 560) * (x - 560) + (y - 335) * (y - 335));
    return 1.0f - std::abs(r - 17) * 0.8f;
  });
  c.add_polygon(raster::star_points(560, 335, 9, 4, 7, -pi / 2));
  c.apply_colour(hex(0x7E2622), 0.8f);
}

void draw_stadium(raster& c, dice& d) {
  constexpr float field_top = 232;
  c.fill(
      vertical_ramp(0, field_top, {{0, hex(0x1B2547)}, {0.5f, hex(0x33447A)}, {1, hex(0x4A5A8E)}}));
  c.add_polygon({{-5, 110}, {pic_w + 5, 110}, {pic_w + 5, field_top + 2}, {-5, field_top + 2}});
  c.apply_paint(vertical(110, hex(0x434A66), field_top, hex(0x2F3550)));
  const std::array<rgb, 6> crowd = {hex(0xE8C07A), hex(0xD9786A), hex(0x7FA7D6),
                                    hex(0xF1E6D0), hex(0x9CC58A), hex(0xC7A0D8)};
  for (std::size_t k = 0; k < crowd.size(); ++k) {
    for (float y = 122; y < field_top - 6; y += 7.5f) {
      for (float x = 3; x < pic_w; x += 7) {
        if (d.roll() < 1.0f / static_cast<float>(crowd.size()) * 0.85f)
          c.add_disc(x + d.roll(-1.5f, 1.5f), y + d.roll(-1, 1), 2.1f);
      }
    }
    c.apply_colour(crowd[k], 0.75f);
  }
  c.add_rect(-5, 104, pic_w + 5, 112);
  for (float y = 145; y < field_top; y += 30) c.add_rect(-5, y, pic_w + 5, y + 1.5f);
  c.apply_colour(hex(0x262B40), 0.8f);
  for (const float x : {60.0f, 580.0f}) {
    c.add_rect(x - 2.5f, 30, x + 2.5f, 110);
    c.add_rect(x - 22, 18, x + 22, 34);
    c.apply_colour(hex(0x5B6178));
    c.glow(x, 26, 160, hex(0xFFF6DA), 0.35f);
    for (int i = 0; i < 4; ++i) c.add_disc(x - 15 + static_cast<float>(i) * 10, 26, 3.5f);
    c.apply_colour(hex(0xFFFBEA));
  }
  c.add_rect(-5, field_top, pic_w + 5, pic_h + 2);
  c.apply_paint([&](float, float y) {
    const float t = (y - field_top) / (pic_h - field_top);
    const float band = std::floor(std::sqrt(t) * 9);
    const rgb base = std::fmod(band, 2.0f) < 1 ? hex(0x4F9A4B) : hex(0x5DAA56);
    return mix(base, hex(0x3C7F3B), (1 - t) * 0.35f);
  });
  c.add_field(-10, field_top, pic_w + 10, pic_h, [](float x, float y) {
    const float u = (x - 320) / 420, v = (y - 420) / 170;
    const float r = std::sqrt(u * u + v * v);
    return 1.0f - std::abs(r - 1) * 170 / (1.2f + (y - field_top) * 0.012f);
  });
  c.apply_colour(white, 0.8f);
}

void draw_kitchen(raster& c, dice& d) {
  constexpr float bench = 300;
  const std::uint32_t seed = static_cast<std::uint32_t>(d.state());
  c.fill([&](float x, float y) {
    const float tile = 40;
    const float tx = std::fmod(x, tile), ty = std::fmod(y, tile);
    const int ix = static_cast<int>(x / tile), iy = static_cast<int>(y / tile);
    const bool grout = tx < 2 || ty < 2;
    const rgb base = mix(hex(0xF5EBD9), hex(0xEADCC2), dice::hash(ix, iy, seed) * 0.7f);
    const rgb shine = mix(base, white, (1 - ty / tile) * 0.25f);
    return grout ? hex(0xD9CAB0) : shine;
  });
  // A window with a glimpse of sky.
  c.add_rect(446, 34, 604, 176);
  c.apply_colour(hex(0xF9F4EA));
  c.add_rect(456, 44, 594, 166);
  c.apply_paint(vertical(44, hex(0x8EC3EA), 166, hex(0xDDEFF8)));
  scenery::cloud(c, 500, 90, 10, 0.9f);
  c.add_rect(523, 44, 527, 166);
  c.add_rect(456, 103, 594, 107);
  c.apply_colour(hex(0xF9F4EA));
  // A shelf with jars on the left.
  c.add_rect(30, 128, 210, 136);
  c.apply_colour(hex(0xA8774B));
  for (int i = 0; i < 4; ++i) {
    const float x = 48 + static_cast<float>(i) * 42, h = d.roll(28, 44);
    c.add_polygon({{x, 128 - h}, {x + 26, 128 - h}, {x + 26, 128}, {x, 128}});
    c.apply_colour(std::array<rgb, 4>{hex(0xD9A566), hex(0x9DBF9A), hex(0xE3C7A0),
                                      hex(0xC98C7A)}[static_cast<std::size_t>(i)],
                   0.9f);
    c.add_rect(x - 1, 128 - h - 6, x + 27, 128 - h);
    c.apply_colour(hex(0x8C6542));
  }
  c.add_rect(0, bench, pic_w, bench + 34);
  c.apply_paint([&](float x, float y) {
    const float grain = dice::noise(x / 90, y / 3, seed + 3);
    return mix(hex(0xD7A16A), hex(0xB97E4A), grain * 0.8f);
  });
  c.add_rect(0, bench, pic_w, bench + 3);
  c.apply_colour(hex(0xEBC18E));
  c.add_rect(0, bench + 34, pic_w, pic_h);
  c.apply_paint(vertical(bench + 34, hex(0xE8DCC8), pic_h, hex(0xD3C4AC)));
  for (float x = 0; x < pic_w; x += 160) {
    c.add_rect(x + 4, bench + 44, x + 156, pic_h + 4);
    c.apply_colour(hex(0xF1E7D6));
    c.add_rect(x + 70, bench + 52, x + 90, bench + 56);
    c.apply_colour(hex(0x9A8A74));
  }
  c.add_rect(0, bench + 34, pic_w, bench + 40);
  c.apply_colour(hex(0x000000), 0.12f);
}

void draw_parliament(raster& c, dice& d) {
  constexpr float hz = 278;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x86BDE8)}, {1, hex(0xE8F3F9)}}));
  scenery::cloud(c, d.roll(60, 160), d.roll(50, 80), 20, 0.85f);
  scenery::cloud(c, d.roll(470, 590), d.roll(40, 70), 16, 0.8f);
  c.add_polygon(
      scenery::ridge(pic_h, [](float x) { return hz - 12 - 10 * std::sin(x * 0.009f + 2); }));
  c.apply_colour(hex(0xA9C5B0));
  // The four-legged flag mast over the hill.
  c.add_polygon({{250, hz - 40}, {318, 48}, {322, 48}, {262, hz - 40}});
  c.add_polygon({{390, hz - 40}, {322, 48}, {318, 48}, {378, hz - 40}});
  c.add_rect(319, 26, 321, 50);
  c.apply_colour(hex(0x8E96A3));
  c.add_rect(321, 26, 353, 44);
  c.apply_colour(hex(0x203A7A));
  c.add_polygon(raster::star_points(340, 38, 3.2f, 1.3f, 7, -pi / 2));
  c.apply_colour(white);
  c.add_rect(321, 29, 337, 31);
  c.add_rect(328, 26, 330, 35);
  c.apply_colour(white);
  c.add_rect(321, 29.6f, 337, 30.4f);
  c.add_rect(328.6f, 26, 329.4f, 35);
  c.apply_colour(hex(0xD0434A));
  // The long pale building with its colonnade.
  c.add_polygon(
      {{70, hz - 20}, {100, hz - 52}, {540, hz - 52}, {570, hz - 20}, {570, hz + 2}, {70, hz + 2}});
  c.apply_paint(vertical(hz - 52, hex(0xF3EDE1), hz, hex(0xD9CFBD)));
  c.add_rect(100, hz - 58, 540, hz - 50);
  c.apply_colour(hex(0xCFC3AC));
  for (float x = 112; x < 530; x += 16) c.add_rect(x, hz - 44, x + 7, hz - 4);
  c.apply_colour(hex(0xB7AC98), 0.75f);
  // Lawns running down from the building.
  c.add_polygon(
      scenery::ridge(pic_h + 2, [](float x) { return hz + 2 + 0.00012f * (x - 320) * (x - 320); }));
  c.apply_paint([](float x, float y) {
    const float band = std::floor((x - 320) / (30 + (y - hz) * 0.8f));
    const rgb base = std::fmod(std::abs(band), 2.0f) < 1 ? hex(0x79B064) : hex(0x86BB6E);
    return mix(base, hex(0x5C9450), clamp01((y - hz) / 140) * 0.4f);
  });
  c.add_polygon({{300, hz + 2}, {340, hz + 2}, {390, pic_h + 2}, {250, pic_h + 2}});
  c.apply_colour(hex(0xE6DCC8));
  c.add_rect(240, 350, 400, 370);
  c.apply_paint(vertical(350, hex(0x8CC7E2), 370, hex(0x5EA3CA)));
}

// A rough outline of the mainland and Tasmania, as longitude and latitude.
const std::vector<point>& mainland_outline() {
  static const std::vector<point> outline = {
      {142.5f, -10.7f}, {143.5f, -14.0f}, {145.3f, -15.0f}, {146.0f, -17.0f}, {146.3f, -19.0f},
      {148.8f, -20.4f}, {150.8f, -22.5f}, {152.9f, -25.5f}, {153.6f, -28.2f}, {153.0f, -31.0f},
      {151.3f, -33.8f}, {150.0f, -37.0f}, {149.9f, -37.5f}, {147.8f, -37.9f}, {146.3f, -39.1f},
      {144.9f, -37.9f}, {143.5f, -38.8f}, {140.9f, -38.0f}, {139.7f, -37.1f}, {139.4f, -35.9f},
      {138.1f, -35.6f}, {138.5f, -34.7f}, {137.8f, -33.0f}, {137.4f, -34.2f}, {136.9f, -35.3f},
      {135.9f, -34.8f}, {135.2f, -33.0f}, {133.6f, -32.1f}, {131.0f, -31.5f}, {128.9f, -31.7f},
      {126.0f, -32.3f}, {123.6f, -33.9f}, {120.0f, -34.0f}, {117.9f, -35.1f}, {115.0f, -34.3f},
      {115.7f, -33.3f}, {115.7f, -31.9f}, {114.9f, -29.0f}, {113.5f, -26.6f}, {113.6f, -24.0f},
      {113.9f, -22.0f}, {116.7f, -20.6f}, {118.6f, -20.3f}, {121.0f, -19.5f}, {122.2f, -17.9f},
      {123.5f, -16.4f}, {125.0f, -15.0f}, {126.9f, -13.9f}, {128.1f, -15.0f}, {129.6f, -14.9f},
      {130.1f, -13.0f}, {130.8f, -12.4f}, {132.6f, -11.5f}, {135.9f, -12.0f}, {136.8f, -12.3f},
      {135.9f, -13.7f}, {135.5f, -15.0f}, {137.0f, -16.1f}, {139.3f, -17.4f}, {140.8f, -17.5f},
      {141.6f, -15.0f}, {141.6f, -12.6f}};
  return outline;
}

const std::vector<point>& tasmania_outline() {
  static const std::vector<point> outline = {{144.7f, -40.7f}, {146.6f, -41.1f}, {148.3f, -40.9f},
                                             {148.3f, -42.2f}, {147.9f, -43.2f}, {146.9f, -43.6f},
                                             {146.0f, -43.6f}, {145.2f, -42.2f}, {144.6f, -41.3f}};
  return outline;
}

// What the map shows beside its coasts: nothing more, the borders of the states and territories,
// or the mountain ranges of the east.
enum class map_marks { coast, states, ranges };

void map_scene(raster& c, dice& d, map_marks marks) {
  const std::uint32_t seed = static_cast<std::uint32_t>(d.state());
  c.fill([&](float x, float y) {
    const float n = dice::noise(x / 50, y / 50, seed);
    const float dx = (x - pic_w / 2.0f) / (pic_w / 2.0f), dy = (y - pic_h / 2.0f) / (pic_h / 2.0f);
    return mix(mix(hex(0xB5DCE8), hex(0xA3D0E0), n), hex(0x7DB3CB),
               smooth(0.5f, 1.4f, std::sqrt(dx * dx + dy * dy)));
  });
  for (float x = 20; x < pic_w; x += 50) c.add_rect(x, 0, x + 1, pic_h);
  for (float y = 25; y < pic_h; y += 50) c.add_rect(0, y, pic_w, y + 1);
  c.apply_colour(white, 0.35f);
  const float scale = 10.6f, lon0 = 133.5f, lat0 = -27.3f;
  auto project = [&](const std::vector<point>& outline, float dx, float dy) {
    std::vector<point> pts;
    for (const point& p : outline) {
      pts.push_back({pic_w / 2.0f + (p.x - lon0) * scale * 0.89f + dx,
                     pic_h / 2.0f - (p.y - lat0) * scale + dy});
    }
    return pts;
  };
  c.add_polygon(project(mainland_outline(), 0, 0));
  c.add_polygon(project(tasmania_outline(), 0, 0));
  c.apply_colour(hex(0x6E9FB5), 0.5f);
  c.add_polygon(project(mainland_outline(), -3, -3));
  c.add_polygon(project(tasmania_outline(), -3, -3));
  c.apply_paint([&](float x, float y) {
    const float n = dice::noise(x / 40, y / 40, seed + 5);
    return mix(hex(0xF1DFAE), hex(0xE3C68A), n * 0.8f);
  });
  const auto coast = project(mainland_outline(), -3, -3);
  std::vector<point> ring = coast;
  ring.push_back(coast.front());
  c.add_stroke(ring, 1.6f);
  const auto tas = project(tasmania_outline(), -3, -3);
  ring = tas;
  ring.push_back(tas.front());
  c.add_stroke(ring, 1.6f);
  c.apply_colour(hex(0x9B7A4A), 0.8f);
  if (marks == map_marks::states) {
    // The straight borders of the surveys and the Murray between New South Wales and Victoria.
    const std::vector<std::vector<point>> borders = {
        {{129.0f, -14.9f}, {129.0f, -31.7f}},
        {{129.0f, -26.0f}, {141.0f, -26.0f}},
        {{138.0f, -16.7f}, {138.0f, -26.0f}},
        {{141.0f, -26.0f}, {141.0f, -38.0f}},
        {{141.0f, -29.0f}, {148.9f, -29.0f}, {151.0f, -28.8f}, {153.4f, -28.2f}},
        {{141.0f, -34.0f}, {143.5f, -35.3f}, {146.0f, -36.0f}, {148.2f, -36.8f}, {149.9f, -37.5f}}};
    for (const auto& line : borders) c.add_stroke(project(line, -3, -3), 1.4f);
    c.apply_colour(hex(0x9B7A4A), 0.75f);
  }
  if (marks == map_marks::ranges) {
    // The highlands a little inland of the coast from Cape York to Victoria, then west into the
    // Grampians: a band of relief colour with the map's little ridge marks along it.
    const auto spine = project({{143.0f, -13.0f},
                                {144.6f, -16.0f},
                                {145.4f, -18.4f},
                                {146.8f, -20.8f},
                                {148.3f, -23.3f},
                                {150.0f, -25.8f},
                                {151.3f, -28.4f},
                                {151.6f, -30.6f},
                                {150.4f, -32.6f},
                                {149.6f, -34.6f},
                                {148.7f, -36.2f},
                                {147.0f, -36.9f},
                                {145.2f, -37.3f},
                                {143.0f, -37.2f}},
                               -3, -3);
    c.add_stroke(spine, 22);
    c.apply_colour(hex(0xC8A870), 0.55f);
    // A mark every 11 pixels along the spine, each a ridge with its lit western face.
    struct mark {
      point at;
      float height;
    };
    std::vector<mark> marks_along;
    float walked = 0, next = 0;
    for (std::size_t i = 0; i + 1 < spine.size(); ++i) {
      const point a = spine[i], b = spine[i + 1];
      const float length = std::hypot(b.x - a.x, b.y - a.y);
      for (; next < walked + length; next += 11) {
        const float t = (next - walked) / length;
        marks_along.push_back(
            {{a.x + (b.x - a.x) * t + d.roll(-3, 3), a.y + (b.y - a.y) * t}, d.roll(7, 11)});
      }
      walked += length;
    }
    for (const mark& m : marks_along) {
      const float h = m.height, w = h * 0.8f;
      c.add_polygon({{m.at.x - w, m.at.y + h * 0.45f},
                     {m.at.x, m.at.y - h * 0.55f},
                     {m.at.x + w, m.at.y + h * 0.45f}});
    }
    c.apply_colour(hex(0x8E6A3E));
    for (const mark& m : marks_along) {
      const float h = m.height;
      c.add_polygon({{m.at.x - h * 0.7f, m.at.y + h * 0.42f},
                     {m.at.x, m.at.y - h * 0.5f},
                     {m.at.x, m.at.y + h * 0.42f}});
    }
    c.apply_colour(hex(0xE0C48A), 0.6f);
  }
  // Compass rose.
  const point rose{585, 340};
  c.add_polygon(raster::star_points(rose.x, rose.y, 34, 7, 4, -pi / 2));
  c.apply_colour(hex(0x7A5B3A), 0.85f);
  c.add_polygon(raster::star_points(rose.x, rose.y, 20, 5, 4, -pi / 4));
  c.apply_colour(hex(0xC9A46A), 0.9f);
  c.add_polygon({{rose.x, rose.y - 34}, {rose.x + 7, rose.y - 7}, {rose.x - 7, rose.y - 7}});
  c.apply_colour(hex(0xB5473C));
}

void draw_map(raster& c, dice& d) {
  map_scene(c, d, map_marks::coast);
}

void draw_states_map(raster& c, dice& d) {
  map_scene(c, d, map_marks::states);
}

void draw_ranges_map(raster& c, dice& d) {
  map_scene(c, d, map_marks::ranges);
}

// A river winding to the front through grassland; with `escarpment`, the long sandstone wall of
// the Arnhem Land plateau stands along the horizon, flat-topped and streaked dark by the wet.
void river_scene(raster& c, dice& d, bool escarpment) {
  constexpr float hz = 205;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x88BFE6)}, {1, hex(0xECF4EC)}}));
  scenery::cloud(c, d.roll(80, 200), d.roll(45, 75), 19, 0.85f);
  scenery::cloud(c, d.roll(420, 560), d.roll(35, 70), 15, 0.8f);
  c.add_polygon(scenery::ridge(pic_h, [](float x) {
    return hz - 22 - 14 * std::sin(x * 0.011f + 0.3f) - 5 * std::sin(x * 0.04f);
  }));
  c.apply_colour(hex(0xA4BFAE));
  if (escarpment) {
    auto top = [](float x) {
      return hz - 52 - 8 * std::sin(x * 0.012f + 1) - 4 * std::sin(x * 0.045f) +
             30 * std::exp(-std::pow((x - 330) / 40, 2.0f));
    };
    c.add_polygon(scenery::ridge(hz + 2, top, 4));
    c.apply_paint(vertical(hz - 64, hex(0xD0784A), hz, hex(0x8A4A30)));
    for (int i = 0; i < 40; ++i) {
      const float x = d.roll(0, pic_w);
      c.add_stroke({{x, top(x) + 3}, {x + d.roll(-2, 2), hz - d.roll(4, 26)}}, 1.2f, 3);
    }
    c.apply_colour(hex(0x4A2A22), 0.35f);
    for (int i = 0; i < 60; ++i) {
      const float x = d.roll(0, pic_w);
      c.add_disc(x, top(x) - d.roll(0, 3), d.roll(2.5f, 5));
    }
    c.apply_colour(hex(0x5E7A3E));
  }
  c.add_rect(-2, hz - 2, pic_w + 2, pic_h + 2);
  c.apply_paint(vertical(hz, hex(0x9DBB72), pic_h, hex(0x5E8F45)));
  // The river, winding from the distance to the front.
  auto centre = [](float t) { return 330 + 120 * std::sin(t * 3.2f + 0.4f) * t; };
  auto half = [](float t) { return 6 + 230 * t * t; };
  std::vector<point> left, right;
  for (int i = 0; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40.0f;
    const float y = hz + (pic_h - hz + 4) * t;
    left.push_back({centre(t) - half(t), y});
    right.push_back({centre(t) + half(t), y});
  }
  std::vector<point> bank = left;
  bank.insert(bank.end(), right.rbegin(), right.rend());
  for (point& p : bank) p.x += (p.x < centre((p.y - hz) / (pic_h - hz + 4)) ? -6 : 6);
  c.add_polygon(bank);
  c.apply_colour(hex(0xCDB483));
  std::vector<point> water = left;
  water.insert(water.end(), right.rbegin(), right.rend());
  c.add_polygon(water);
  c.apply_paint(
      vertical_ramp(hz, pic_h, {{0, hex(0xC9E4EE)}, {0.4f, hex(0x7EBFD6)}, {1, hex(0x3E8BB0)}}));
  for (int i = 0; i < 30; ++i) {
    const float t = d.roll(0.1f, 1);
    const float y = hz + (pic_h - hz) * t;
    const float x = centre(t) + d.roll(-0.7f, 0.7f) * half(t);
    c.add_rect(x - 4 - 20 * t, y, x + 4 + 20 * t, y + 1 + t);
  }
  c.apply_colour(white, 0.4f);
  scenery::gum_tree(c, d, d.roll(40, 90), hz + 95, 200, hex(0xE9E1D3), hex(0x5B7A44),
                    hex(0x82A05C));
  scenery::gum_tree(c, d, d.roll(560, 610), hz + 60, 170, hex(0xDCCFBB), hex(0x627E49),
                    hex(0x89A462));
  scenery::grass_tufts(c, d, pic_h - 40, pic_h + 8, 26, hex(0x4F7C3A), 0.85f);
}

void draw_river(raster& c, dice& d) {
  river_scene(c, d, false);
}

void draw_escarpment_river(raster& c, dice& d) {
  river_scene(c, d, true);
}

void draw_mountain(raster& c, dice& d) {
  c.fill(vertical_ramp(0, 260, {{0, hex(0x7EA6D8)}, {0.8f, hex(0xF1DFCB)}, {1, hex(0xF6D8B4)}}));
  scenery::sun(c, d.roll(420, 520), 120, 22, hex(0xFFF7E0), hex(0xFFE2B0));
  const std::array<rgb, 4> layer_colour = {hex(0xA3AECB), hex(0x8190B6), hex(0x5E7399),
                                           hex(0x3E5674)};
  for (int layer = 0; layer < 4; ++layer) {
    const float lf = static_cast<float>(layer);
    const float base = 170 + lf * 50, phase = d.roll(0, 6);
    c.add_polygon(scenery::ridge(
        pic_h + 2,
        [&](float x) {
          const float a = std::abs(std::sin(x * (0.008f + 0.002f * lf) + phase));
          return base - (60 - lf * 8) * a - 8 * std::sin(x * 0.05f + phase);
        },
        4));
    c.apply_colour(layer_colour[static_cast<std::size_t>(layer)]);
    // Mist lying in each valley sets the ranges apart.
    if (layer < 3) c.glow(320, base + 25, 520, 40, hex(0xF4EEF0), 0.35f);
  }
  // The valley floor is eucalypt forest: rounded crowns, blue-green in the haze.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 90; ++i) {
      const float x = d.roll(-10, pic_w + 10), y = d.roll(352, pic_h + 12);
      c.add_disc(x, y, d.roll(9, 16) - 3.0f * static_cast<float>(pass));
    }
    c.apply_colour(pass == 0 ? hex(0x2E4A4C) : hex(0x46685E));
  }
}

void draw_island(raster& c, dice& d) {
  constexpr float hz = 190;
  c.fill(vertical_ramp(0, hz, {{0, hex(0x62B0E8)}, {1, hex(0xDDF2FA)}}));
  scenery::sun(c, 520, 60, 24, hex(0xFFFBE8), hex(0xFFF2C4));
  scenery::cloud(c, d.roll(80, 220), d.roll(40, 70), 20, 0.9f);
  scenery::cloud(c, d.roll(330, 420), d.roll(90, 120), 13, 0.8f);
  c.add_rect(0, hz, pic_w, pic_h);
  c.apply_paint(vertical_ramp(hz, pic_h, {{0, hex(0x3B95C8)}, {1, hex(0x1F6B9E)}}));
  scenery::wave_lines(c, d, hz + 3, pic_h, 50, hex(0xE2F4FB), 0.4f);
  const point island{105, 325};
  c.glow(island.x, island.y + 4, 220, 70, hex(0x7FE0D6), 0.9f);
  c.add_ellipse(island.x, island.y, 140, 30);
  c.apply_colour(hex(0x9EE6DA), 0.8f);
  c.add_ellipse(island.x, island.y, 105, 20);
  c.apply_paint(vertical(island.y - 22, hex(0xF7E6B8), island.y + 22, hex(0xE2C88E)));
  c.add_ellipse(island.x - 20, island.y - 10, 60, 14);
  c.apply_colour(hex(0x6EA85A));
  scenery::palm(c, island.x - 40, island.y - 6, 160, -0.2f, hex(0x9C7A55), hex(0x3F8F4A));
  scenery::palm(c, island.x + 20, island.y - 2, 110, 0.3f, hex(0x8F6E4B), hex(0x52A257));
  scenery::sailboat(c, d.roll(470, 560), hz + 30, 14, hex(0x4A4A5A), white);
}

using scene_painter = void (*)(raster&, dice&);

const std::map<std::string, scene_painter, std::less<>>& scenes() {
  static const std::map<std::string, scene_painter, std::less<>> table = {
      {"outback", draw_outback},
      {"desert", draw_desert},
      {"ocean", draw_ocean},
      {"reef", draw_reef},
      {"beach", draw_beach},
      {"city", draw_city},
      {"harbour", draw_harbour},
      {"sydney_harbour", draw_sydney_harbour},
      {"hobart", draw_hobart},
      {"tropical_coast", draw_tropical_coast},
      {"bay", draw_bay},
      {"cove", draw_cove},
      {"river_city", draw_river_city},
      {"low_sun", draw_low_sun},
      {"surf_city", draw_surf_city},
      {"southern_beach", draw_southern_beach},
      {"sky", draw_sky},
      {"night", draw_night},
      {"rainforest", draw_rainforest},
      {"bush", draw_bush},
      {"snow", draw_snow},
      {"parchment", draw_parchment},
      {"stadium", draw_stadium},
      {"kitchen", draw_kitchen},
      {"parliament", draw_parliament},
      {"map", draw_map},
      {"states_map", draw_states_map},
      {"ranges_map", draw_ranges_map},
      {"high_country", draw_high_country},
      {"river", draw_river},
      {"escarpment_river", draw_escarpment_river},
      {"mountain", draw_mountain},
      {"island", draw_island}};
  return table;
}

// The scenes above and those the other background files keep, in one table. A name given twice
// is a slip in the code: it is said at once, and the first one kept.
const std::map<std::string, scene_painter, std::less<>>& all_scenes() {
  static const std::map<std::string, scene_painter, std::less<>> all = [] {
    auto table = scenes();
    for (const auto& scene : art_a_backgrounds::scenes()) {
      if (!table.emplace(scene.name, scene.paint).second)
        std::cerr << "picture_maker: background \"" << scene.name
                  << "\" is defined twice; the second is ignored\n";
    }
    return table;
  }();
  return all;
}

}  // namespace

const std::vector<std::string>& backgrounds::names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, paint] : all_scenes()) out.push_back(name);
    out.insert(out.end(), art_b_backgrounds::names().begin(), art_b_backgrounds::names().end());
    std::sort(out.begin(), out.end());
    return out;
  }();
  return names;
}

bool backgrounds::contains(std::string_view name) {
  return all_scenes().contains(name) || art_b_backgrounds::contains(name);
}

bool backgrounds::paint(std::string_view name, raster& c, dice& d) {
  const auto found = all_scenes().find(name);
  if (found == all_scenes().end()) return art_b_backgrounds::paint(name, c, d);
  found->second(c, d);
  return true;
}

}  // namespace pictures
