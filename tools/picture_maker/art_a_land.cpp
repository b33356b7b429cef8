#include "tools/picture_maker/art_a_land.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pictures {
namespace {

void shadow(raster& c, const frame& f, float u, float half_width, float opacity = 0.25f) {
  f.ellipse(c, u, 0, half_width, 0.035f);
  c.apply_colour(hex(0x2A1E1A), opacity);
}

// The colour the picture already has at a point of the drawing, for pieces that take on the
// water or the ground they lie in.
rgb beneath(const raster& c, const frame& f, float u, float v) {
  const point p = f.at(u, v);
  const int x = std::clamp(static_cast<int>(p.x), 0, c.width() - 1);
  const int y = std::clamp(static_cast<int>(p.y), 0, c.height() - 1);
  return c.at(x, y);
}

// A heap's outline: a rounded cone from u0 to u1, `height` tall, its sides lumpy.
std::vector<point> heap(dice& d, float u0, float u1, float height, float lumps) {
  std::vector<point> out = {{u0, 0}};
  const int n = 24;
  for (int i = 1; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float k = std::abs(2 * t - 1);
    const float v = height * std::pow(1 - k * k, 0.8f) * (1 - 0.25f * k);
    out.push_back({u0 + (u1 - u0) * t, std::max(0.0f, v + d.roll(-lumps, lumps) * (1 - k))});
  }
  out.push_back({u1, 0});
  return out;
}

// A fallen log lying along the ground from u0 to u1, its hollow end at u1.
void hollow_log(raster& c, const frame& f, dice& d, float u0, float u1, float r) {
  shadow(c, f, (u0 + u1) / 2, (u1 - u0) / 2 + 0.05f, 0.3f);
  c.add_polygon(f.pts({{u0, 0.0f}, {u0 - 0.02f, r * 2}, {u1, r * 2.1f}, {u1, 0.0f}}));
  f.ellipse(c, u0, r, r * 0.35f, r);
  c.apply_paint(vertical(f.sy(r * 2.1f), hex(0xA89C88), f.sy(0), hex(0x5E5446)));
  for (int i = 0; i < 7; ++i) {
    const float v = d.roll(0.2f, 1.8f) * r;
    f.stroke(c, {{u0 + 0.05f, v}, {(u0 + u1) / 2, v + d.roll(-0.02f, 0.02f)}, {u1 - 0.04f, v}},
             0.006f);
  }
  c.apply_colour(hex(0x4A4236), 0.45f);
  f.ellipse(c, u1, r * 1.05f, r * 0.42f, r * 1.05f);
  c.apply_colour(hex(0x7A6A56));
  f.ellipse(c, u1 + 0.01f, r * 1.05f, r * 0.3f, r * 0.8f);
  c.apply_colour(hex(0x1E1812));
}

void termite_mound(raster& c, const frame& f, dice& d) {
  // A mound of red earth cemented by termites, lumpy and knobbed, with a fallen hollow log
  // beside it in the woodland litter.
  hollow_log(c, f, d, 0.22f, 1.35f, 0.11f);
  shadow(c, f, 0, 0.45f, 0.3f);
  c.add_polygon(f.map(heap(d, -0.42f, 0.38f, 0.78f, 0.03f)));
  c.add_polygon(f.map(heap(d, -0.2f, 0.12f, 1.0f, 0.02f)));
  c.add_polygon(f.map(heap(d, 0.05f, 0.32f, 0.6f, 0.02f)));
  c.apply_paint(vertical(f.sy(1), hex(0xC8804A), f.sy(0), hex(0x8A4A2A)));
  // The lit side, the knobs and the channels the rain has cut.
  c.add_polygon(f.map(heap(d, -0.4f, -0.05f, 0.74f, 0.02f)));
  c.apply_colour(hex(0xE8A070), 0.22f);
  for (int i = 0; i < 26; ++i) {
    const float v = d.roll(0.05f, 0.8f), half = 0.36f * (1 - v / 0.95f);
    f.ellipse(c, d.roll(-half, half), v, d.roll(0.02f, 0.05f), d.roll(0.015f, 0.03f));
  }
  c.apply_colour(hex(0x6E3A20), 0.35f);
  for (int i = 0; i < 6; ++i) {
    const float u = d.roll(-0.25f, 0.2f);
    f.stroke(c, {{u, 0.7f}, {u + 0.02f, 0.4f}, {u - 0.01f, 0.05f}}, 0.006f, 0.014f);
  }
  c.apply_colour(hex(0x5A2E18), 0.3f);
  // Fallen leaves and bark around it.
  for (int i = 0; i < 24; ++i)
    f.ellipse(c, d.roll(-0.8f, 1.5f), d.roll(-0.01f, 0.02f), d.roll(0.02f, 0.04f), 0.008f,
              d.roll(-0.6f, 0.6f));
  c.apply_colour(hex(0x9A8A5A), 0.8f);
}

void wombat_burrow(raster& c, const frame& f, dice& d) {
  // A bank of earth under grass with a burrow dug wide and low into it, a fan of spoil in front,
  // and on a flat rock by the entrance a few cube-shaped droppings.
  c.add_polygon(f.pts({{-1.2f, 0},
                       {-1.1f, 0.55f},
                       {-0.7f, 0.85f},
                       {-0.1f, 1.0f},
                       {0.5f, 0.92f},
                       {0.95f, 0.7f},
                       {1.15f, 0.3f},
                       {1.2f, 0}}));
  c.apply_paint(vertical(f.sy(1), hex(0x8E7A52), f.sy(0), hex(0x6A5238)));
  for (int i = 0; i < 80; ++i) {
    const float u = d.roll(-1.0f, 1.0f);
    const float top = 1.0f - 0.6f * u * u;
    f.stroke(c, {{u, top - 0.05f}, {u + d.roll(-0.04f, 0.04f), top + d.roll(0.04f, 0.1f)}}, 0.014f,
             0.004f);
  }
  c.apply_colour(hex(0x8A9A4E));
  // The entrance, wider than high, and the dark inside.
  std::vector<point> mouth;
  for (int i = 0; i <= 20; ++i) {
    const float a = pi * static_cast<float>(i) / 20.0f;
    mouth.push_back({-0.1f + 0.42f * std::cos(a), 0.12f + 0.36f * std::sin(a)});
  }
  c.add_polygon(f.map(mouth));
  c.apply_colour(hex(0x4A3622));
  for (point& p : mouth) p = {-0.1f + (p.x + 0.1f) * 0.82f, 0.12f + (p.y - 0.12f) * 0.8f};
  c.add_polygon(f.map(mouth));
  c.apply_paint(vertical(f.sy(0.42f), hex(0x120C08), f.sy(0.12f), hex(0x2A1E14)));
  // Spoil thrown out in a fan.
  c.add_polygon(f.map(heap(d, -0.7f, 0.6f, 0.14f, 0.01f)));
  c.apply_paint(vertical(f.sy(0.14f), hex(0xB89A6A), f.sy(0), hex(0x8A6E48)));
  for (int i = 0; i < 30; ++i) f.disc(c, d.roll(-0.65f, 0.55f), d.roll(0.01f, 0.1f), 0.012f);
  c.apply_colour(hex(0x6A5236), 0.6f);
  // The rock and the cubes on it, each with its lit top and shaded side.
  c.add_polygon(f.pts(
      {{0.5f, 0}, {0.52f, 0.1f}, {0.62f, 0.15f}, {0.95f, 0.15f}, {1.05f, 0.08f}, {1.06f, 0}}));
  c.apply_paint(vertical(f.sy(0.15f), hex(0xA8A29A), f.sy(0), hex(0x6E6A64)));
  for (const auto& [u, v, s] : std::array<std::array<float, 3>, 5>{{{0.6f, 0.15f, 0.085f},
                                                                    {0.72f, 0.15f, 0.08f},
                                                                    {0.84f, 0.15f, 0.085f},
                                                                    {0.67f, 0.235f, 0.075f},
                                                                    {0.79f, 0.23f, 0.078f}}}) {
    f.rect(c, u, v, u + s, v + s * 0.85f);
    c.apply_colour(hex(0x5A4028));
    c.add_polygon(f.pts({{u, v + s * 0.85f},
                         {u + s, v + s * 0.85f},
                         {u + s * 1.25f, v + s * 1.1f},
                         {u + s * 0.25f, v + s * 1.1f}}));
    c.apply_colour(hex(0x7A5A3A));
    c.add_polygon(f.pts({{u + s, v},
                         {u + s * 1.25f, v + s * 0.25f},
                         {u + s * 1.25f, v + s * 1.1f},
                         {u + s, v + s * 0.85f}}));
    c.apply_colour(hex(0x3E2C1C));
  }
}

void ant_nest(raster& c, const frame& f, dice& d) {
  // The bush floor where an echidna feeds: a low nest mound of gravel with its entrance holes and
  // a trail of ants, an old log, and the fresh conical pits dug into the soil around them.
  hollow_log(c, f, d, -1.5f, -0.55f, 0.16f);
  shadow(c, f, 0.25f, 0.8f, 0.2f);
  c.add_polygon(f.map(heap(d, -0.5f, 1.0f, 0.5f, 0.015f)));
  c.apply_paint(vertical(f.sy(0.5f), hex(0xD0AE80), f.sy(0), hex(0x9A7A52)));
  for (int i = 0; i < 220; ++i) {
    const float u = d.roll(-0.45f, 0.95f), k = std::abs((u - 0.25f) / 0.75f);
    f.disc(c, u, d.roll(0.01f, 0.46f * (1 - k * k)), d.roll(0.008f, 0.018f));
  }
  c.apply_colour(hex(0x7A6040), 0.5f);
  for (const auto& [u, v] : std::array<std::array<float, 2>, 5>{
           {{0.05f, 0.3f}, {0.35f, 0.42f}, {0.6f, 0.28f}, {0.25f, 0.18f}, {-0.2f, 0.15f}}})
    f.ellipse(c, u, v, 0.045f, 0.02f);
  c.apply_colour(hex(0x2A1C10));
  // Lines of ants running out over the ground and up the mound.
  for (const float phase : {0.0f, 2.0f}) {
    for (int i = 0; i < 30; ++i) {
      const float t = static_cast<float>(i) / 29.0f;
      const float u =
          0.35f + (phase > 0 ? -1.0f : 1.0f) * 1.0f * t + 0.05f * std::sin(t * 9 + phase);
      const float v = 0.42f * (1 - t) * (1 - t) + 0.01f;
      f.ellipse(c, u, v + 0.014f, 0.016f, 0.008f, 0.2f);
      f.ellipse(c, u + 0.022f, v + 0.016f, 0.009f, 0.007f);
    }
  }
  c.apply_colour(hex(0x3A1410));
  // The diggings: small funnels with their fresh spoil.
  for (const auto& [u, v, s] : std::array<std::array<float, 3>, 4>{{{-0.35f, -0.02f, 0.12f},
                                                                    {1.15f, 0.04f, 0.1f},
                                                                    {0.75f, -0.03f, 0.14f},
                                                                    {1.45f, 0.08f, 0.08f}}}) {
    f.ellipse(c, u, v + s * 0.15f, s * 1.3f, s * 0.4f);
    c.apply_colour(hex(0xB89266));
    f.ellipse(c, u, v + s * 0.12f, s * 0.8f, s * 0.24f);
    c.apply_colour(hex(0x4A3220));
  }
}

void creek_burrow(raster& c, const frame& f, dice& d) {
  // A quiet creek under a steep earth bank: grass along its lip, roots hanging down its face, a
  // burrow's mouth just above the water, and out in the stream the rings and bubbles where
  // something has just dived.
  const rgb water = beneath(c, f, 0.7f, 0.02f);
  std::vector<point> bank = {{-1.35f, -0.03f}, {-1.35f, 0.86f}};
  for (int i = 0; i <= 10; ++i) {
    const float t = static_cast<float>(i) / 10.0f;
    bank.push_back({-1.35f + 1.0f * t, 0.86f - 0.1f * t * t + 0.02f * std::sin(t * 9)});
  }
  for (int i = 1; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    bank.push_back({-0.35f + 0.45f * std::pow(t, 1.6f), 0.76f * (1 - t) - 0.03f * t});
  }
  // Its reflection first, then the bank itself.
  std::vector<point> mirrored;
  for (const point& p : bank) mirrored.push_back({p.x, -std::min(p.y * 0.12f, 0.09f)});
  c.add_polygon(f.map(mirrored));
  c.apply_colour(mix(water, hex(0x1A140E), 0.4f), 0.6f);
  c.add_polygon(f.map(bank));
  c.apply_paint(vertical(f.sy(0.86f), hex(0x9A7A52), f.sy(0), hex(0x5A4230)));
  for (int i = 0; i < 7; ++i) {
    const float v = 0.1f + 0.1f * static_cast<float>(i);
    const float edge = -0.35f + 0.45f * std::pow(std::max(0.0f, 1 - v / 0.76f), 1 / 1.6f);
    f.stroke(c, {{-1.35f, v}, {-0.7f, v + d.roll(-0.02f, 0.02f)}, {edge, v - 0.01f}}, 0.01f,
             0.006f);
  }
  c.apply_colour(hex(0x4A3624), 0.35f);
  // The burrow, its dark mouth under an overhanging lip.
  f.ellipse(c, -0.42f, 0.2f, 0.15f, 0.1f);
  c.apply_colour(hex(0x3A2A1C));
  f.ellipse(c, -0.42f, 0.19f, 0.12f, 0.075f);
  c.apply_colour(hex(0x100A06));
  // Roots hanging down the face and grass on the lip.
  for (int i = 0; i < 8; ++i) {
    const float u = -0.75f + 0.09f * static_cast<float>(i),
                top = 0.8f - 0.05f * static_cast<float>(i);
    f.stroke(c, {{u, top}, {u + 0.05f, top - 0.15f}, {u + d.roll(-0.02f, 0.06f), top - 0.3f}},
             0.014f, 0.004f);
  }
  c.apply_colour(hex(0x3A2A1A), 0.8f);
  for (int i = 0; i < 40; ++i) {
    const float u = d.roll(-1.35f, -0.4f);
    const float top = 0.86f - 0.1f * std::pow((u + 1.35f), 2.0f);
    f.stroke(c, {{u, top - 0.02f}, {u + d.roll(-0.04f, 0.06f), top + d.roll(0.05f, 0.14f)}}, 0.016f,
             0.004f);
  }
  c.apply_colour(hex(0x6E8E40));
  // Rings spreading on the water, and bubbles at their heart.
  const point centre{0.65f, 0.05f};
  for (int k = 1; k <= 4; ++k) {
    const float r = 0.11f * static_cast<float>(k);
    std::vector<point> ring;
    for (int i = 0; i <= 48; ++i) {
      const float a = 2 * pi * static_cast<float>(i) / 48.0f;
      ring.push_back({centre.x + r * 2.0f * std::cos(a), centre.y + r * 0.32f * std::sin(a)});
    }
    c.add_stroke(f.map(ring), f.len(0.018f - 0.002f * static_cast<float>(k)));
    c.apply_colour(mix(water, white, 0.8f), 0.9f - 0.15f * static_cast<float>(k));
  }
  for (int i = 0; i < 9; ++i) {
    f.disc(c, centre.x + d.roll(-0.1f, 0.1f), centre.y + d.roll(-0.01f, 0.04f),
           d.roll(0.01f, 0.025f));
  }
  c.apply_colour(white, 0.9f);
}

void bird_tracks(raster& c, const frame& f, dice& d) {
  // Big three-toed prints striding away across the ground toward the horizon, pressed into the
  // ground the picture already has, and a loose shaggy feather dropped beside them.
  const rgb ground = beneath(c, f, 0, 0.02f);
  const rgb dent = mix(ground, hex(0x2A1006), 0.6f), rim = mix(ground, white, 0.35f);
  for (int k = 0; k < 10; ++k) {
    const float t = static_cast<float>(k) / 9.0f;
    const float v = 1.0f - std::pow(1 - t, 1.7f);
    const float near = std::pow(1 - t, 1.4f);
    const float s = 0.06f + 0.26f * near;
    const float u = (k % 2 == 0 ? -0.14f : 0.14f) * (0.2f + 0.8f * near) + 0.25f * (1 - near);
    for (int pass = 0; pass < 2; ++pass) {
      for (int toe = -1; toe <= 1; ++toe) {
        const float a = pi / 2 + 0.45f * static_cast<float>(toe);
        const float lift = pass == 0 ? 0.0f : s * 0.06f;
        f.stroke(c, {{u, v + lift}, {u + std::cos(a) * s, v + std::sin(a) * s * 0.45f + lift}},
                 s * (pass == 0 ? 0.26f : 0.09f), s * (pass == 0 ? 0.14f : 0.05f));
      }
      f.ellipse(c, u, v + (pass == 0 ? 0.0f : s * 0.05f), s * (pass == 0 ? 0.2f : 0.08f),
                s * (pass == 0 ? 0.1f : 0.04f));
      c.apply_colour(pass == 0 ? dent : rim, pass == 0 ? 0.9f : 0.55f);
    }
  }
  // The feather: two soft plumes from one short quill, drooping.
  const point quill{0.45f, 0.06f};
  for (const float lean : {0.0f, 0.08f}) {
    std::vector<point> vane;
    for (int i = 0; i <= 12; ++i) {
      const float t = static_cast<float>(i) / 12.0f;
      vane.push_back(
          {quill.x + 0.32f * t + lean * t, quill.y + 0.08f * std::sin(t * pi) + lean * t * 0.3f});
    }
    c.add_stroke(f.map(vane), f.len(0.05f), f.len(0.012f));
    c.apply_colour(hex(0x5A4A3A));
    for (int i = 0; i < 14; ++i) {
      const point p = vane[static_cast<std::size_t>(1 + i % 11)];
      f.stroke(c, {{p.x, p.y}, {p.x + d.roll(0.02f, 0.06f), p.y - d.roll(0.02f, 0.05f)}}, 0.006f,
               0.002f);
    }
    c.apply_colour(hex(0x8A7660), 0.8f);
  }
}

void breaking_wave(raster& c, const frame& f, dice& d) {
  // A wave rearing up to break, in the colours of the sea it stands in: the back sloping up from
  // the left to the crest, the lip pitching forward over a hollow face that the light shines
  // through, and white water tumbling where the lip lands, spray blown off the top.
  const rgb sea = beneath(c, f, -1.0f, 0.01f);
  const rgb lit = mix(sea, hex(0xA8E8D8), 0.5f), deep = mix(sea, hex(0x0A1420), 0.3f);
  std::vector<point> body = {{-1.4f, 0}};
  for (int i = 0; i <= 16; ++i) {
    const float t = static_cast<float>(i) / 16.0f;
    body.push_back({-1.4f + 1.4f * t, 0.9f * std::pow(t, 1.8f)});
  }
  // Over the top and out along the lip, then back under it into the hollow of the face.
  for (int i = 1; i <= 10; ++i) {
    const float t = static_cast<float>(i) / 10.0f;
    const float a = pi / 2 - pi * 0.95f * t;
    body.push_back({0.0f + 0.32f * (1 - std::cos(pi * 0.5f * t)) + 0.12f * std::sin(pi * t),
                    0.9f * (1 - 0.35f * t * t) + 0.04f * std::sin(a)});
  }
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    body.push_back({0.42f - 0.24f * std::sin(pi * 0.5f * t) + 0.65f * t * t,
                    0.58f - 0.58f * std::pow(t, 0.8f)});
  }
  body.push_back({1.3f, 0});
  c.add_polygon(f.map(body));
  const float top = f.sy(0.9f), bottom = f.sy(0);
  c.apply_paint([=](float, float y) {
    const float t = clamp01((y - top) / std::max(1.0f, bottom - top));
    return ramp({{0, lit}, {0.45f, mix(lit, sea, 0.4f)}, {1, deep}}, t);
  });
  // Streaks down the face.
  for (int i = 0; i < 10; ++i) {
    const float u = d.roll(-0.9f, 0.1f);
    const float v = 0.9f * std::pow((u + 1.4f) / 1.4f, 1.8f);
    f.stroke(c, {{u, v - 0.05f}, {u + 0.05f, v * 0.4f}}, 0.012f, 0.004f);
  }
  c.apply_colour(mix(lit, white, 0.3f), 0.35f);
  // The white lip and the water it throws down.
  std::vector<point> lip;
  for (int i = 0; i <= 14; ++i) {
    const float t = static_cast<float>(i) / 14.0f;
    lip.push_back(
        {-0.15f + 0.15f * t + 0.32f * (1 - std::cos(pi * 0.5f * t)) + 0.12f * std::sin(pi * t),
         0.88f + 0.02f * std::sin(pi * t) - 0.3f * t * t});
  }
  c.add_stroke(f.map(lip), f.len(0.05f), f.len(0.1f));
  c.apply_colour(white, 0.95f);
  for (int i = 0; i < 34; ++i) {
    const float u = d.roll(0.3f, 1.35f);
    f.disc(c, u, d.roll(0.0f, 0.28f) * (1.2f - std::abs(u - 0.7f)), d.roll(0.05f, 0.12f));
  }
  c.apply_colour(hex(0xF4FAFA), 0.95f);
  for (int i = 0; i < 30; ++i)
    f.disc(c, d.roll(-0.4f, 0.3f), d.roll(0.88f, 1.05f), d.roll(0.008f, 0.025f));
  c.apply_colour(white, 0.7f);
}

void snow_gum(raster& c, const frame& f, dice& d) {
  // A snow gum of the high plains: several crooked stems from one base, the bark streaked
  // cream, olive and red, a thin crown of leaves, and snow lying on top of the leaves.
  shadow(c, f, 0, 0.35f, 0.15f);
  std::vector<std::vector<point>> limbs;
  for (int k = 0; k < 4; ++k) {
    const float side = -0.55f + 0.37f * static_cast<float>(k);
    std::vector<point> limb = {{side * 0.1f, 0}};
    for (int i = 1; i <= 5; ++i) {
      const float t = static_cast<float>(i) / 5.0f;
      limb.push_back({side * (0.1f + 0.5f * t) + 0.06f * std::sin(t * 6 + side * 4),
                      0.75f * t + d.roll(-0.02f, 0.02f)});
    }
    limbs.push_back(limb);
    c.add_stroke(f.map(limb), f.len(0.09f), f.len(0.03f));
  }
  // Bark shed in long ribbons: streaks running up the stems.
  const float top = f.sy(0.8f), bottom = f.sy(0);
  c.apply_paint([=](float x, float y) {
    const float band = dice::noise(x / 3.5f, y / 40, 11);
    const rgb streak = band < 0.4f    ? hex(0xEDE6D4)
                       : band < 0.6f  ? hex(0xB4B07A)
                       : band < 0.78f ? hex(0xD08A5A)
                                      : hex(0xC4C0B4);
    return mix(streak, hex(0x7A7262), clamp01((y - top) / std::max(1.0f, bottom - top)) * 0.3f);
  });
  std::vector<point> clumps;
  for (const auto& limb : limbs) {
    const point tip = limb.back();
    for (int i = 0; i < 9; ++i)
      clumps.push_back({tip.x + d.roll(-0.2f, 0.2f), tip.y + d.roll(-0.05f, 0.16f)});
  }
  for (const point& p : clumps) f.ellipse(c, p.x, p.y, d.roll(0.08f, 0.12f), d.roll(0.045f, 0.07f));
  c.apply_colour(hex(0x5E7A5A));
  for (const point& p : clumps) f.ellipse(c, p.x - 0.02f, p.y + 0.02f, 0.06f, 0.035f);
  c.apply_colour(hex(0x88A27A));
  for (const point& p : clumps) f.ellipse(c, p.x - 0.01f, p.y + 0.045f, 0.065f, 0.02f);
  c.apply_colour(white, 0.95f);
}

void fan_palms(raster& c, const frame& f, dice& d) {
  // Fan palms of the rainforest understorey: slender stems under great round leaves, each pleated
  // from its centre out to a ragged edge.
  for (const auto& [u, h, r] : std::array<std::array<float, 3>, 3>{
           {{-0.45f, 0.75f, 0.28f}, {0.35f, 1.0f - 0.3f, 0.3f}, {0.05f, 0.55f, 0.24f}}}) {
    f.stroke(c, {{u, 0}, {u + 0.02f, h}}, 0.03f, 0.02f);
    c.apply_colour(hex(0x5A4A34));
    const point centre{u + 0.02f, h};
    std::vector<point> fan;
    const int pleats = 22;
    for (int i = 0; i <= pleats; ++i) {
      const float a = 2 * pi * static_cast<float>(i) / static_cast<float>(pleats);
      const float reach = r * (i % 2 == 0 ? 1.0f : 0.9f) * d.roll(0.95f, 1.05f);
      fan.push_back({centre.x + std::cos(a) * reach, centre.y + std::sin(a) * reach * 0.62f});
    }
    c.add_polygon(f.map(fan));
    c.apply_paint(vertical(f.sy(h + r * 0.6f), hex(0x6AAE5A), f.sy(h - r * 0.6f), hex(0x2E6A36)));
    for (int i = 0; i < pleats; i += 2) {
      const float a = 2 * pi * static_cast<float>(i) / static_cast<float>(pleats);
      f.stroke(c,
               {centre, {centre.x + std::cos(a) * r * 0.95f, centre.y + std::sin(a) * r * 0.59f}},
               0.006f, 0.003f);
    }
    c.apply_colour(hex(0x1E4A26), 0.5f);
  }
}

void summit_cairn(raster& c, const frame& f, dice& d) {
  // The pile of stones raised on a summit, with the survey pillar's pole standing in it.
  shadow(c, f, 0, 0.5f, 0.2f);
  f.stroke(c, {{0, 0.4f}, {0, 1.0f}}, 0.035f);
  c.apply_colour(hex(0x6A6A6E));
  const int rows = 5;
  for (int r = 0; r < rows; ++r) {
    const float v = 0.08f * static_cast<float>(r);
    const float half = 0.45f - 0.07f * static_cast<float>(r);
    const int n = 5 - r / 2;
    for (int k = 0; k < n; ++k) {
      const float u = -half + 2 * half * (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
      f.ellipse(c, u, v + 0.05f, half / static_cast<float>(n) * 1.1f, 0.05f, d.roll(-0.2f, 0.2f));
    }
  }
  c.apply_paint(vertical(f.sy(0.45f), hex(0xB8B6B0), f.sy(0), hex(0x7A7874)));
  for (int r = 0; r < rows; ++r) {
    const float v = 0.08f * static_cast<float>(r);
    const float half = 0.45f - 0.07f * static_cast<float>(r);
    f.rect(c, -half, v, half, v + 0.012f);
  }
  c.apply_colour(hex(0x4A4844), 0.4f);
}

void calling_gum(raster& c, const frame& f, dice& d) {
  // A gum at first light with a loud call ringing out of its crown: arcs of sound spreading
  // from somewhere deep in the leaves.
  shadow(c, f, 0, 0.3f, 0.2f);
  f.stroke(c, {{0, 0}, {0.03f, 0.3f}, {0.0f, 0.55f}}, 0.09f, 0.06f);
  f.stroke(c, {{0.0f, 0.5f}, {-0.25f, 0.72f}, {-0.4f, 0.8f}}, 0.05f, 0.02f);
  f.stroke(c, {{0.01f, 0.52f}, {0.22f, 0.7f}, {0.35f, 0.82f}}, 0.05f, 0.02f);
  f.stroke(c, {{0.0f, 0.55f}, {0.02f, 0.78f}}, 0.04f, 0.02f);
  c.apply_paint(vertical(f.sy(0.8f), hex(0xF2ECE0), f.sy(0), hex(0xC8BCA8)));
  for (int i = 0; i < 40; ++i)
    f.disc(c, d.roll(-0.5f, 0.45f), d.roll(0.6f, 0.95f) - 0.1f * std::abs(d.roll(-1, 1)),
           d.roll(0.06f, 0.1f));
  c.apply_colour(hex(0x5E7A44));
  for (int i = 0; i < 22; ++i)
    f.disc(c, d.roll(-0.4f, 0.35f), d.roll(0.72f, 0.98f), d.roll(0.04f, 0.07f));
  c.apply_colour(hex(0x86A05E));
  // The call: arcs on both sides, thinning as they spread.
  const point source{0.05f, 0.8f};
  for (const float side : {-1.0f, 1.0f}) {
    for (int k = 0; k < 4; ++k) {
      const float r = 0.55f + 0.16f * static_cast<float>(k);
      std::vector<point> arc;
      for (int i = 0; i <= 12; ++i) {
        const float a = -0.5f + 1.0f * static_cast<float>(i) / 12.0f;
        arc.push_back({source.x + side * r * std::cos(a), source.y + r * 0.5f * std::sin(a)});
      }
      c.add_stroke(f.map(arc), f.len(0.034f - 0.006f * static_cast<float>(k)));
    }
  }
  c.apply_colour(hex(0x7A5A3A), 0.75f);
}

}  // namespace

const std::vector<named_drawing>& art_a_land::pieces() {
  static const std::vector<named_drawing> all = {
      {"ant_nest", ant_nest},           {"bird_tracks", bird_tracks},
      {"breaking_wave", breaking_wave}, {"calling_gum", calling_gum},
      {"creek_burrow", creek_burrow},   {"fan_palms", fan_palms},
      {"snow_gum", snow_gum},           {"summit_cairn", summit_cairn},
      {"termite_mound", termite_mound}, {"wombat_burrow", wombat_burrow}};
  return all;
}

}  // namespace pictures
