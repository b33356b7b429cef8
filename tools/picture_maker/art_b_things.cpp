#include <array>
#include <cmath>

#include "tools/picture_maker/art_b_pieces.h"

namespace pictures::art_b {
namespace {

// Points of a piece drawn along its own axis, turned by `tilt` about (u, v) and then placed:
// for things that lean (a guitar, a torch, a pair of dividers).
struct turned {
  float u, v, tilt;
  point operator()(float a, float b) const {
    return {u + a * std::cos(tilt) - b * std::sin(tilt),
            v + a * std::sin(tilt) + b * std::cos(tilt)};
  }
  std::vector<point> operator()(std::initializer_list<point> pts) const {
    std::vector<point> out;
    for (const point& q : pts) out.push_back((*this)(q.x, q.y));
    return out;
  }
  std::vector<point> operator()(const std::vector<point>& pts) const {
    std::vector<point> out;
    for (const point& q : pts) out.push_back((*this)(q.x, q.y));
    return out;
  }
};

// A note of music: its head, stem and, for a quaver, its flag.
void note(raster& c, const pen& p, float u, float v, float s, bool flag, rgb colour,
          float opacity = 1) {
  p.ellipse(c, u, v, 0.07f * s, 0.05f * s, 0.35f);
  p.stroke(c, {{u + 0.06f * s, v + 0.01f * s}, {u + 0.06f * s, v + 0.34f * s}}, 0.02f * s);
  if (flag) {
    p.stroke(c,
             {{u + 0.06f * s, v + 0.34f * s},
              {u + 0.13f * s, v + 0.26f * s},
              {u + 0.14f * s, v + 0.16f * s}},
             0.03f * s, 0.012f * s);
  }
  c.apply_colour(colour, opacity);
}

// The national flag, small: the blue ensign with the Union flag in the corner, the seven-pointed
// star beneath it and the Southern Cross in the fly. (u, v) is its top left corner.
void ensign(raster& c, const pen& p, float u, float v, float w) {
  const float h = w * 0.5f;
  p.rect(c, u, v - h, u + w, v);
  c.apply_colour(hex(0x1E3A8A));
  const float cu = u + w * 0.25f, cv = v - h * 0.25f;
  p.stroke(c, {{u, v}, {u + w * 0.5f, v - h * 0.5f}}, w * 0.06f);
  p.stroke(c, {{u + w * 0.5f, v}, {u, v - h * 0.5f}}, w * 0.06f);
  p.rect(c, cu - w * 0.04f, v - h * 0.5f, cu + w * 0.04f, v);
  p.rect(c, u, cv - w * 0.04f, u + w * 0.5f, cv + w * 0.04f);
  c.apply_colour(white);
  p.rect(c, cu - w * 0.02f, v - h * 0.5f, cu + w * 0.02f, v);
  p.rect(c, u, cv - w * 0.02f, u + w * 0.5f, cv + w * 0.02f);
  c.apply_colour(hex(0xC8202E));
  for (const point& s : std::array<point, 6>{{{0.25f, 0.75f},
                                              {0.75f, 0.2f},
                                              {0.62f, 0.5f},
                                              {0.88f, 0.42f},
                                              {0.75f, 0.85f},
                                              {0.8f, 0.6f}}}) {
    const point q = p.at(u + w * s.x, v - h * s.y);
    const float r = s.x < 0.3f ? w * 0.07f : w * 0.035f;
    c.add_polygon(raster::star_points(q.x, q.y, p.len(r), p.len(r * 0.45f), 7, -pi / 2));
  }
  c.apply_colour(white);
}

}  // namespace

void electric_guitar(raster& c, const pen& p, dice&) {
  // A solid-body electric guitar in cherry red with two sharp horns, black scratch plate, two
  // pickups, its neck up to the headstock and tuners; leaning back on its stand.
  const turned g{0.0f, 0.02f, 0.38f};
  shadow(c, p, 0.35f, 0.25f);
  p.stroke(c, {{-0.14f, 0.0f}, {0.0f, 0.28f}, {0.14f, 0.0f}}, 0.018f);
  c.apply_colour(hex(0x2A2A30));
  // The body, its horns reaching up either side of the neck.
  const std::vector<point> body = {{-0.22f, 0.04f}, {0.22f, 0.04f}, {0.26f, 0.18f},
                                   {0.2f, 0.3f},    {0.24f, 0.44f}, {0.2f, 0.48f},
                                   {0.1f, 0.36f},   {-0.1f, 0.36f}, {-0.18f, 0.46f},
                                   {-0.22f, 0.42f}, {-0.2f, 0.3f},  {-0.26f, 0.18f}};
  p.poly(c, g(smooth_closed(body, 5)));
  const point l = p.at(g(-0.26f, 0.2f).x, 0), r = p.at(g(0.26f, 0.2f).x, 0);
  c.apply_paint([=](float x, float) {
    const float t = clamp01((x - std::min(l.x, r.x)) / std::max(1.0f, std::abs(r.x - l.x)));
    return ramp({{0, hex(0x7A1018)}, {0.4f, hex(0xC8283A)}, {1, hex(0x6A0C14)}}, t);
  });
  p.poly(c,
         g(smooth_closed(
             {{-0.04f, 0.1f}, {0.14f, 0.14f}, {0.16f, 0.3f}, {0.06f, 0.36f}, {-0.04f, 0.3f}}, 3)));
  c.apply_colour(hex(0x16161A));
  // Neck, frets, headstock and tuners.
  p.poly(c, g({{-0.03f, 0.3f}, {0.03f, 0.3f}, {0.025f, 0.9f}, {-0.025f, 0.9f}}));
  c.apply_colour(hex(0x4A2A18));
  for (int k = 0; k < 14; ++k) {
    const float b = 0.36f + 0.038f * static_cast<float>(k);
    p.poly(c, g({{-0.027f, b}, {0.027f, b}, {0.027f, b + 0.005f}, {-0.027f, b + 0.005f}}));
  }
  c.apply_colour(hex(0xC8C8CC));
  p.poly(c, g(smooth_closed(
                {{-0.03f, 0.88f}, {0.03f, 0.88f}, {0.05f, 0.98f}, {0.0f, 1.02f}, {-0.05f, 0.98f}},
                3)));
  c.apply_colour(hex(0x1A1A1E));
  for (int k = 0; k < 3; ++k) {
    for (const float side : {-1.0f, 1.0f}) {
      const point q = g(side * 0.06f, 0.91f + 0.035f * static_cast<float>(k));
      p.disc(c, q.x, q.y, 0.012f);
    }
  }
  c.apply_colour(hex(0xD8D8DC));
  // Pickups, bridge, knobs and strings.
  for (const float b : {0.2f, 0.28f})
    p.poly(c, g({{-0.07f, b}, {0.07f, b}, {0.07f, b + 0.035f}, {-0.07f, b + 0.035f}}));
  c.apply_colour(hex(0xD8D8DC));
  p.poly(c, g({{-0.06f, 0.12f}, {0.06f, 0.12f}, {0.06f, 0.14f}, {-0.06f, 0.14f}}));
  for (int k = 0; k < 4; ++k) {
    const point q =
        g(-0.12f + 0.05f * static_cast<float>(k % 2), 0.08f + 0.05f * static_cast<float>(k / 2));
    p.disc(c, q.x, q.y, 0.016f);
  }
  c.apply_colour(hex(0xE2C060));
  for (int k = -2; k <= 3; ++k) {
    const float a = static_cast<float>(k) * 0.008f;
    p.stroke(c, g({{a, 0.13f}, {a * 0.8f, 0.89f}}), 0.002f);
  }
  c.apply_colour(hex(0xF2F2F4), 0.8f);
}

void amp_stack(raster& c, const pen& p, dice&) {
  // A stack of guitar amplifiers: two speaker cabinets in black with their grille cloth, the
  // amplifier head on top with its row of knobs.
  shadow(c, p, 0.45f, 0.3f);
  for (const float v : {0.0f, 0.42f}) {
    p.poly(c, rounded_rect(-0.4f, v, 0.4f, v + 0.41f, 0.02f));
    c.apply_colour(hex(0x16161A));
    p.rect(c, -0.35f, v + 0.04f, 0.35f, v + 0.37f);
    c.apply_colour(hex(0x3A3A40));
    for (float u = -0.34f; u < 0.35f; u += 0.03f) p.rect(c, u, v + 0.04f, u + 0.008f, v + 0.37f);
    c.apply_colour(hex(0x26262C), 0.6f);
  }
  p.poly(c, rounded_rect(-0.4f, 0.85f, 0.4f, 1.0f, 0.02f));
  c.apply_colour(hex(0x16161A));
  p.rect(c, -0.36f, 0.88f, 0.36f, 0.97f);
  c.apply_colour(hex(0xC8A860));
  for (int k = 0; k < 8; ++k) p.disc(c, -0.3f + 0.08f * static_cast<float>(k), 0.925f, 0.018f);
  c.apply_colour(hex(0x1A1A1A));
}

void music_notes(raster& c, const pen& p, dice&) {
  // A few notes of a tune drifting up and away.
  const std::array<std::array<float, 3>, 5> notes = {{{-0.5f, 0.1f, 1.0f},
                                                      {-0.2f, 0.35f, 0.8f},
                                                      {0.1f, 0.2f, 1.1f},
                                                      {0.38f, 0.52f, 0.9f},
                                                      {0.6f, 0.3f, 0.75f}}};
  for (std::size_t k = 0; k < notes.size(); ++k) {
    note(c, p.moved(0.015f, -0.02f), notes[k][0], notes[k][1], notes[k][2] * 1.3f, k % 2 == 0,
         hex(0x1A1A2A), 0.35f);
  }
  for (std::size_t k = 0; k < notes.size(); ++k) {
    note(c, p, notes[k][0], notes[k][1], notes[k][2] * 1.3f, k % 2 == 0, hex(0xF6E6A8));
  }
  // Beam two of them together.
  p.stroke(c, {{-0.2f + 0.078f, 0.35f + 0.44f}, {0.1f + 0.086f, 0.2f + 0.5f}}, 0.04f);
  c.apply_colour(hex(0xF6E6A8));
}

void singing_crowd(raster& c, const pen& p, dice& d) {
  // The front rows of a crowd on its feet: heads and shoulders in green and gold, scarves held
  // up between raised hands and a few flags waved on sticks.
  const std::array<rgb, 5> shirts = {hex(0xF2C230), hex(0x2E8A4A), hex(0xF2C230), hex(0xE8E4DA),
                                     hex(0x1E3A6A)};
  const std::array<rgb, 4> skin = {hex(0xE8C0A0), hex(0xC8906A), hex(0x8A5A3E), hex(0xD8A27E)};
  for (int row = 0; row < 2; ++row) {
    const float v0 = row == 0 ? 0.42f : 0.0f, scale = row == 0 ? 0.8f : 1.0f;
    for (int k = 0; k < 9; ++k) {
      const float u =
          -1.6f + 0.4f * static_cast<float>(k) + (row == 0 ? 0.2f : 0.0f) + d.roll(-0.05f, 0.05f);
      const rgb shirt = shirts[static_cast<std::size_t>(k + row) % shirts.size()];
      const rgb face = skin[static_cast<std::size_t>(k * 3 + row) % skin.size()];
      p.ellipse(c, u, v0 + 0.2f * scale, 0.17f * scale, 0.22f * scale);
      c.apply_colour(mix(shirt, hex(0x101018), row == 0 ? 0.25f : 0.0f));
      p.disc(c, u, v0 + 0.5f * scale, 0.09f * scale);
      c.apply_colour(mix(face, hex(0x101018), row == 0 ? 0.2f : 0.0f));
      p.ellipse(c, u - 0.01f, v0 + 0.56f * scale, 0.095f * scale, 0.05f * scale);
      c.apply_colour(hex(0x3A2A20));
      // The open mouth of someone singing.
      p.ellipse(c, u, v0 + 0.45f * scale, 0.025f * scale, 0.03f * scale);
      c.apply_colour(hex(0x5A2A2A), 0.8f);
    }
  }
  // Scarves in green and gold stretched between raised hands.
  for (const float u : {-1.0f, 0.6f}) {
    p.stroke(c, {{u - 0.2f, 0.62f}, {u - 0.22f, 0.9f}}, 0.05f);
    p.stroke(c, {{u + 0.2f, 0.62f}, {u + 0.22f, 0.9f}}, 0.05f);
    c.apply_colour(hex(0xD8A27E));
    for (int k = 0; k < 8; ++k) {
      const float a = u - 0.2f + 0.05f * static_cast<float>(k);
      p.rect(c, a, 0.86f + 0.01f * std::sin(static_cast<float>(k)), a + 0.05f,
             0.96f + 0.01f * std::sin(static_cast<float>(k)));
      c.apply_colour(k % 2 ? hex(0x2E8A4A) : hex(0xF2C230));
    }
  }
  for (const float u : {-0.2f, 1.3f}) {
    p.stroke(c, {{u, 0.55f}, {u + 0.05f, 1.0f}}, 0.015f);
    c.apply_colour(hex(0x6A4A2A));
    ensign(c, p, u + 0.05f, 1.0f, 0.36f);
  }
}

void racing_yachts(raster& c, const pen& p, dice&) {
  // Racing yachts heeled over under full sail, big coloured spinnakers set, running for the open
  // sea; the farthest first.
  struct yacht {
    float u, v, s;
    rgb hull, spinnaker, band;
  };
  const std::array<yacht, 3> fleet = {
      {{0.9f, 0.3f, 0.6f, hex(0x1E2A4A), hex(0xE8483A), hex(0xF2C230)},
       {-0.85f, 0.18f, 0.75f, hex(0xF2F2F0), hex(0x2E7AC8), white},
       {0.0f, 0.0f, 1.0f, hex(0x2A2A30), hex(0xF2C230), hex(0x2E8A4A)}}};
  for (const yacht& y : fleet) {
    const pen q = p.moved(y.u, y.v, y.s);
    q.ellipse(c, 0.05f, 0.02f, 0.55f, 0.04f);
    c.apply_colour(white, 0.6f);
    q.poly(c, {{-0.45f, 0.1f}, {0.5f, 0.1f}, {0.4f, 0.0f}, {-0.38f, 0.02f}});
    c.apply_colour(y.hull);
    q.stroke(c, {{-0.02f, 0.1f}, {0.04f, 1.0f}}, 0.014f);
    c.apply_colour(hex(0x3A3A40));
    // Mainsail behind the mast, spinnaker ballooning ahead of it.
    q.poly(c, {{-0.42f, 0.16f}, {0.0f, 0.16f}, {0.035f, 0.96f}});
    c.apply_paint(q.down(0.96f, white, 0.16f, hex(0xD8DCE2)));
    std::vector<point> kite = {{0.06f, 0.92f}};
    for (const point& k : arc(0.32f, 0.58f, 0.34f, 0.36f, 1.2f, -1.5f, 20)) kite.push_back(k);
    kite.push_back({0.3f, 0.2f});
    q.poly(c, smooth_closed(kite, 2));
    c.apply_paint(q.across(0.06f, 0.66f,
                           {{0, mix(y.spinnaker, hex(0x101018), 0.2f)},
                            {0.6f, y.spinnaker},
                            {1, mix(y.spinnaker, white, 0.25f)}}));
    for (const float v : {0.5f, 0.66f}) {
      c.add_stroke(q.map(arc(0.32f, v, 0.3f, 0.04f, pi, 0, 12)), q.len(0.035f));
    }
    c.apply_colour(y.band, 0.9f);
    q.stroke(c, {{0.5f, 0.1f}, {0.6f, 0.2f}}, 0.006f);
    c.apply_colour(hex(0x3A3A40));
  }
}

void winged_keel_yacht(raster& c, const pen& p, dice&) {
  // A twelve-metre racing yacht with her hull cut away at the waterline: above it the white hull
  // and tall sails, below it, seen through the clear water, the keel with its wings spread at
  // the foot and the rudder aft.
  // Under water first, seen through the sea: the hull's belly, the short keel that is longer at
  // its foot than at its root, the wings swept out from that foot, and the rudder aft.
  const float water = 0.36f;
  p.poly(c, smooth_closed({{-0.6f, water},
                           {0.7f, water},
                           {0.45f, water - 0.07f},
                           {0.0f, water - 0.1f},
                           {-0.45f, water - 0.06f}},
                          4));
  c.apply_colour(hex(0xC8D8E2), 0.6f);
  p.poly(c, {{-0.02f, water - 0.09f}, {0.16f, water - 0.09f}, {0.28f, 0.07f}, {-0.18f, 0.07f}});
  p.poly(c, {{-0.5f, water - 0.05f},
             {-0.42f, water - 0.06f},
             {-0.45f, water - 0.24f},
             {-0.53f, water - 0.22f}});
  c.apply_paint(p.down(water, hex(0x3A4A5E), 0.07f, hex(0x1E2A3A)));
  p.poly(c, {{-0.22f, 0.07f},
             {0.3f, 0.07f},
             {0.36f, 0.02f},
             {0.14f, -0.07f},
             {-0.04f, -0.07f},
             {-0.28f, 0.02f}});
  c.apply_paint(p.down(0.07f, hex(0x4A5A70), -0.07f, hex(0x1A2432)));
  p.stroke(c, {{-0.22f, 0.07f}, {0.3f, 0.07f}}, 0.01f);
  c.apply_colour(hex(0x8AA0B8));
  p.glow(c, 0.05f, 0.16f, 0.5f, 0.2f, hex(0x3A8AC8), 0.35f);
  p.rect(c, -1.0f, water - 0.006f, 1.0f, water + 0.006f);
  c.apply_colour(white, 0.7f);
  // Above: the hull, mast, mainsail and genoa.
  p.poly(c, {{-0.62f, water}, {0.72f, water}, {0.8f, water + 0.09f}, {-0.66f, water + 0.08f}});
  c.apply_paint(p.down(water + 0.09f, hex(0xFAFAF8), water, hex(0xD8DCE2)));
  p.rect(c, -0.64f, water + 0.065f, 0.78f, water + 0.08f);
  c.apply_colour(hex(0x2E8A4A));
  p.stroke(c, {{0.0f, water + 0.08f}, {0.02f, 1.0f}}, 0.012f);
  c.apply_colour(hex(0x8A8E96));
  p.poly(c, {{-0.55f, water + 0.13f}, {-0.02f, water + 0.12f}, {0.01f, 0.98f}});
  c.apply_paint(p.down(0.98f, white, water + 0.1f, hex(0xDCE0E6)));
  p.poly(c, {{0.05f, water + 0.1f}, {0.72f, water + 0.1f}, {0.04f, 0.88f}});
  c.apply_paint(p.down(0.88f, hex(0xF6F6F2), water + 0.1f, hex(0xD2D6DC)));
  p.stroke(c, {{0.02f, 0.98f}, {0.78f, water + 0.09f}}, 0.004f);
  c.apply_colour(hex(0x5A5E66));
}

void festival_stage(raster& c, const pen& p, dice&) {
  // An open-air festival: the stage under its canopy, bunting of many colours strung out from it,
  // dancers on the stage, music in the air.
  shadow(c, p, 1.3f, 0.2f);
  p.rect(c, -1.1f, 0.0f, 1.1f, 0.22f);
  c.apply_paint(p.down(0.22f, hex(0x8A5A34), 0.0f, hex(0x5A3A22)));
  for (const float u : {-1.05f, 1.05f}) p.rect(c, u - 0.025f, 0.22f, u + 0.025f, 0.92f);
  c.apply_colour(hex(0x4A4A52));
  p.poly(c, {{-1.2f, 0.9f}, {1.2f, 0.9f}, {1.0f, 1.02f}, {-1.0f, 1.02f}});
  c.apply_colour(hex(0xF2F0EA));
  p.rect(c, -1.0f, 0.22f, 1.0f, 0.86f);
  c.apply_colour(hex(0x2A2A3A), 0.85f);
  // Bunting from the canopy's corners.
  const std::array<rgb, 6> flags = {hex(0xE83A3A), hex(0xF2C230), hex(0x2E9A5A),
                                    hex(0x3A7AD8), hex(0xE87AB0), hex(0xF28A2A)};
  for (const float side : {-1.0f, 1.0f}) {
    for (int k = 0; k < 8; ++k) {
      const float t = static_cast<float>(k) / 8.0f;
      const float u = side * (1.15f + 0.8f * t), v = 0.9f - 0.5f * t + 0.12f * std::sin(t * pi);
      p.poly(c, {{u, v}, {u + side * 0.09f, v - 0.02f}, {u + side * 0.04f, v - 0.13f}});
      c.apply_colour(flags[static_cast<std::size_t>(k) % flags.size()]);
    }
    c.add_stroke(p.map({{side * 1.12f, 0.9f}, {side * 1.5f, 0.74f}, {side * 1.95f, 0.44f}}),
                 p.len(0.006f));
    c.apply_colour(hex(0x4A4A52));
    p.stroke(c, {{side * 1.95f, 0.0f}, {side * 1.95f, 0.46f}}, 0.02f);
    c.apply_colour(hex(0x4A4A52));
  }
  for (int k = 0; k < 11; ++k) {
    const float u = -0.95f + 0.19f * static_cast<float>(k);
    p.poly(c, {{u, 0.88f}, {u + 0.17f, 0.88f}, {u + 0.085f, 0.76f}});
    c.apply_colour(flags[static_cast<std::size_t>(k) % flags.size()]);
  }
  // Dancers, arms up, in bright clothes.
  const std::array<rgb, 3> clothes = {hex(0xE83A3A), hex(0xF2C230), hex(0x2E9A5A)};
  for (int k = 0; k < 3; ++k) {
    const float u = -0.55f + 0.55f * static_cast<float>(k);
    body b;
    b.head = {0.02f, 0.92f};
    b.neck = {0.0f, 0.82f};
    b.hip = {0.0f, 0.48f};
    // Each dances a little differently: both arms up, one arm out, arms wide.
    const std::array<std::array<point, 4>, 3> arms = {{
        {{{0.14f, 0.92f}, {0.2f, 1.04f}, {-0.12f, 0.9f}, {-0.16f, 1.02f}}},
        {{{0.18f, 0.8f}, {0.3f, 0.86f}, {-0.1f, 0.94f}, {-0.08f, 1.06f}}},
        {{{0.18f, 0.74f}, {0.3f, 0.7f}, {-0.16f, 0.74f}, {-0.28f, 0.7f}}},
    }};
    const auto& a = arms[static_cast<std::size_t>(k)];
    b.near_elbow = a[0];
    b.near_hand = a[1];
    b.far_elbow = a[2];
    b.far_hand = a[3];
    b.near_knee = {0.12f, 0.26f};
    b.near_foot = {0.1f, 0.02f};
    b.far_knee = {-0.06f, 0.24f};
    b.far_foot = {-0.12f, 0.02f};
    outfit o;
    o.shirt = clothes[static_cast<std::size_t>(k)];
    o.legs = hex(0x2A2A34);
    o.shorts = 1;
    o.socks_from = 1;
    o.skin = std::array<rgb, 3>{hex(0x7A4A32), hex(0xE8C0A0),
                                hex(0xC8906A)}[static_cast<std::size_t>(k)];
    o.hair = hex(0x1A1410);
    figure(c, p.moved(u, 0.22f, 0.5f), b, o);
  }
}

void scales(raster& c, const pen& p, dice&) {
  // The scales of justice in brass: a pillar on its stepped base, the beam level across the top,
  // a pan hanging from each end on three chains.
  shadow(c, p, 0.5f, 0.28f);
  const rgb brass = hex(0xC8A050), dark = hex(0x8A6A2A);
  p.rect(c, -0.3f, 0.0f, 0.3f, 0.05f);
  p.rect(c, -0.2f, 0.05f, 0.2f, 0.09f);
  c.apply_paint(p.down(0.09f, brass, 0.0f, dark));
  p.poly(c, {{-0.035f, 0.09f}, {0.035f, 0.09f}, {0.022f, 0.86f}, {-0.022f, 0.86f}});
  c.apply_paint(p.across(-0.035f, 0.035f, {{0, dark}, {0.4f, hex(0xF2D07A)}, {1, dark}}));
  p.disc(c, 0, 0.88f, 0.045f);
  p.poly(c, {{0.0f, 0.9f}, {0.03f, 0.98f}, {0.0f, 1.0f}, {-0.03f, 0.98f}});
  p.stroke(c, {{-0.56f, 0.84f}, {0.56f, 0.84f}}, 0.025f);
  c.apply_colour(brass);
  for (const float side : {-1.0f, 1.0f}) {
    const float u = side * 0.52f;
    for (const float k : {-1.0f, 0.0f, 1.0f})
      p.stroke(c, {{u, 0.84f}, {u + k * 0.16f, 0.36f}}, 0.006f);
    c.apply_colour(hex(0x8A7A5A));
    p.poly(c,
           smooth_closed(
               {{u - 0.2f, 0.36f}, {u + 0.2f, 0.36f}, {u + 0.12f, 0.28f}, {u - 0.12f, 0.28f}}, 3));
    c.apply_paint(p.down(0.36f, hex(0xF2D07A), 0.28f, dark));
    p.disc(c, u, 0.84f, 0.025f);
    c.apply_colour(dark);
  }
}

void olympic_torch(raster& c, const pen& p, dice&) {
  // A games torch held high by the runner carrying it: a slender silver and blue body that flares
  // and curves at the top, and its flame.
  const turned t{0.0f, 0.0f, -0.12f};
  p.poly(c, t(smooth_closed({{-0.04f, 0.06f},
                             {0.04f, 0.06f},
                             {0.07f, 0.4f},
                             {0.16f, 0.62f},
                             {0.12f, 0.66f},
                             {-0.1f, 0.64f},
                             {-0.12f, 0.6f},
                             {-0.06f, 0.4f}},
                            4)));
  const point l = p.at(t(-0.12f, 0.4f).x, 0), r = p.at(t(0.16f, 0.4f).x, 0);
  c.apply_paint([=](float x, float) {
    const float k = clamp01((x - std::min(l.x, r.x)) / std::max(1.0f, std::abs(r.x - l.x)));
    return ramp({{0, hex(0x8A929C)}, {0.4f, hex(0xF2F4F6)}, {1, hex(0x7A828C)}}, k);
  });
  p.poly(c, t({{-0.05f, 0.26f}, {0.05f, 0.26f}, {0.07f, 0.4f}, {-0.06f, 0.4f}}));
  c.apply_colour(hex(0x2E5AA8));
  p.poly(c, t({{-0.1f, 0.6f}, {0.14f, 0.62f}, {0.12f, 0.66f}, {-0.1f, 0.64f}}));
  c.apply_colour(hex(0x1E3A7A));
  // The flame.
  const point top = t(0.02f, 0.66f);
  p.glow(c, top.x, top.y + 0.18f, 0.4f, 0.3f, hex(0xFFB050), 0.45f);
  p.poly(c, smooth_closed({{top.x - 0.12f, top.y},
                           {top.x + 0.13f, top.y},
                           {top.x + 0.1f, top.y + 0.16f},
                           {top.x + 0.02f, top.y + 0.34f},
                           {top.x - 0.04f, top.y + 0.2f},
                           {top.x - 0.1f, top.y + 0.14f}},
                          4));
  c.apply_paint(p.down(top.y + 0.34f, hex(0xF28A2A), top.y, hex(0xE04A2A)));
  p.poly(c, smooth_closed({{top.x - 0.06f, top.y},
                           {top.x + 0.07f, top.y},
                           {top.x + 0.03f, top.y + 0.16f},
                           {top.x - 0.02f, top.y + 0.1f}},
                          4));
  c.apply_colour(hex(0xFFE070));
  // The hand round the handle and the arm raising it.
  const point fist = t(0.0f, 0.14f);
  p.stroke(c, {{0.42f, 0.0f}, {0.2f, 0.06f}, {fist.x + 0.02f, fist.y - 0.02f}}, 0.11f, 0.08f);
  c.apply_colour(hex(0xC8906A));
  p.stroke(c, {{0.42f, 0.0f}, {0.34f, 0.02f}}, 0.13f);
  c.apply_colour(white);
  p.ellipse(c, fist.x + 0.01f, fist.y, 0.07f, 0.06f);
  c.apply_colour(hex(0xB8805A));
  for (int k = 0; k < 3; ++k) {
    p.stroke(c,
             {{fist.x - 0.05f, fist.y + 0.03f - 0.03f * static_cast<float>(k)},
              {fist.x + 0.0f, fist.y + 0.035f - 0.03f * static_cast<float>(k)}},
             0.006f);
  }
  c.apply_colour(hex(0x8A5A3A), 0.6f);
}

void federation_star(raster& c, const pen& p, dice&) {
  // The seven-pointed star of the federation in gold, one point for each state and one for the
  // territories, shining.
  const point mid = p.at(0, 0.5f);
  c.glow(mid.x, mid.y, p.len(0.6f), hex(0xFFE8A0), 0.5f);
  c.add_polygon(raster::star_points(mid.x + p.len(0.015f), mid.y + p.len(0.02f), p.len(0.48f),
                                    p.len(0.22f), 7, -pi / 2));
  c.apply_colour(hex(0x3A2A10), 0.25f);
  c.add_polygon(raster::star_points(mid.x, mid.y, p.len(0.48f), p.len(0.22f), 7, -pi / 2));
  c.apply_paint(p.down(1.0f, hex(0xF8DA6A), 0.0f, hex(0xD89A20)));
  c.add_polygon(raster::star_points(mid.x, mid.y, p.len(0.3f), p.len(0.14f), 7, -pi / 2));
  c.apply_colour(hex(0xFFF0B0), 0.35f);
}

void compass_dividers(raster& c, const pen& p, dice&) {
  // A navigator's brass compass, its card marked with the points, and a pair of dividers opened
  // across the chart beside it.
  shadow(c, p, 0.75f, 0.22f, 0.2f);
  p.disc(c, -0.2f, 0.4f, 0.4f);
  c.apply_paint(p.down(0.8f, hex(0xF2D07A), 0.0f, hex(0x8A6A2A)));
  p.disc(c, -0.2f, 0.4f, 0.34f);
  c.apply_colour(hex(0xF6F0DE));
  for (int k = 0; k < 32; ++k) {
    const float a = 2 * pi * static_cast<float>(k) / 32.0f;
    const float r0 = k % 4 == 0 ? 0.26f : 0.3f;
    p.stroke(c,
             {{-0.2f + std::cos(a) * r0, 0.4f + std::sin(a) * r0},
              {-0.2f + std::cos(a) * 0.33f, 0.4f + std::sin(a) * 0.33f}},
             0.006f);
  }
  c.apply_colour(hex(0x5A4A3A));
  const point mid = p.at(-0.2f, 0.4f);
  c.add_polygon(raster::star_points(mid.x, mid.y, p.len(0.26f), p.len(0.05f), 4, -pi / 2));
  c.apply_colour(hex(0x2E3E5A));
  c.add_polygon(raster::star_points(mid.x, mid.y, p.len(0.16f), p.len(0.04f), 4, -pi / 4));
  c.apply_colour(hex(0x9A3A2A));
  p.poly(c, {{-0.2f, 0.72f}, {-0.23f, 0.62f}, {-0.17f, 0.62f}});
  c.apply_colour(hex(0xC8282E));
  p.disc(c, -0.2f, 0.4f, 0.03f);
  c.apply_colour(hex(0xC8A050));
  // The dividers.
  const point hinge{0.52f, 0.78f};
  p.stroke(c, {hinge, {0.3f, 0.02f}}, 0.03f, 0.008f);
  p.stroke(c, {hinge, {0.78f, 0.04f}}, 0.03f, 0.008f);
  c.apply_colour(hex(0xA8AEB6));
  p.disc(c, hinge.x, hinge.y, 0.045f);
  c.apply_colour(hex(0xC8A050));
}

void top_hat(raster& c, const pen& p, dice&) {
  // A gentleman's black silk top hat with its band, on its brim.
  shadow(c, p, 0.5f, 0.3f);
  p.ellipse(c, 0, 0.07f, 0.5f, 0.07f);
  c.apply_colour(hex(0x16161A));
  p.poly(c, {{-0.3f, 0.08f}, {0.3f, 0.08f}, {0.33f, 0.9f}, {-0.33f, 0.9f}});
  p.ellipse(c, 0, 0.9f, 0.33f, 0.06f);
  c.apply_paint(p.across(
      -0.33f, 0.33f,
      {{0, hex(0x101014)}, {0.35f, hex(0x4A4A56)}, {0.5f, hex(0x26262E)}, {1, hex(0x0C0C10)}}));
  p.ellipse(c, 0, 0.9f, 0.3f, 0.045f);
  c.apply_colour(hex(0x2A2A32));
  p.poly(c, {{-0.305f, 0.1f}, {0.305f, 0.1f}, {0.31f, 0.22f}, {-0.31f, 0.22f}});
  c.apply_colour(hex(0x2A2A3A));
}

void proclamation(raster& c, const pen& p, dice& d) {
  // A proclamation on parchment, rolled at both ends, lines of copperplate and a red seal on its
  // ribbon at the foot.
  shadow(c, p, 0.6f, 0.22f);
  p.rect(c, -0.45f, 0.1f, 0.45f, 0.9f);
  c.apply_paint(p.down(0.9f, hex(0xF6ECD2), 0.1f, hex(0xE2D0A8)));
  for (const float v : {0.1f, 0.9f}) {
    p.ellipse(c, 0, v, 0.5f, 0.05f);
    c.apply_paint(p.down(v + 0.05f, hex(0xF2E4C0), v - 0.05f, hex(0xB8A070)));
    p.ellipse(c, 0.5f, v, 0.025f, 0.05f);
    p.ellipse(c, -0.5f, v, 0.025f, 0.05f);
    c.apply_colour(hex(0x9A8050));
  }
  p.rect(c, -0.26f, 0.78f, 0.26f, 0.82f);
  c.apply_colour(hex(0x3A2A20), 0.8f);
  for (int k = 0; k < 8; ++k) {
    const float v = 0.7f - 0.06f * static_cast<float>(k);
    if (v < 0.3f) break;
    float u = -0.36f;
    while (u < 0.34f) {
      const float w = d.roll(0.05f, 0.14f);
      p.stroke(c,
               {{u, v},
                {u + w * 0.3f, v + 0.012f},
                {u + w * 0.7f, v - 0.006f},
                {std::min(u + w, 0.36f), v}},
               0.007f);
      u += w + 0.03f;
    }
  }
  c.apply_colour(hex(0x4A3A30), 0.75f);
  p.poly(c, {{0.18f, 0.3f}, {0.26f, 0.3f}, {0.3f, 0.06f}, {0.25f, 0.1f}, {0.2f, 0.05f}});
  c.apply_colour(hex(0x2E4A8A));
  p.disc(c, 0.22f, 0.26f, 0.08f);
  c.apply_colour(hex(0xA8282E));
  p.disc(c, 0.22f, 0.26f, 0.05f);
  c.apply_colour(hex(0x8A1A20));
}

void quill_and_ink(raster& c, const pen& p, dice&) {
  // A glass inkwell and the quill standing in it.
  shadow(c, p, 0.28f, 0.3f);
  p.poly(c, rounded_rect(-0.2f, 0.0f, 0.2f, 0.26f, 0.05f));
  c.apply_paint(
      p.across(-0.2f, 0.2f, {{0, hex(0x1A1A2A)}, {0.35f, hex(0x5A6A8A)}, {1, hex(0x12121E)}}));
  p.rect(c, -0.08f, 0.26f, 0.08f, 0.32f);
  c.apply_colour(hex(0x2A2A3A));
  std::vector<point> feather;
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    feather.push_back({0.02f + 0.3f * t - 0.06f * std::sin(t * pi),
                       0.3f + 0.68f * t + 0.1f * std::sin(t * pi) * (1 - t)});
  }
  std::vector<point> vane = feather;
  for (auto it = feather.rbegin(); it != feather.rend(); ++it) {
    const float t = (it->y - 0.3f) / 0.68f;
    vane.push_back({it->x + 0.1f * std::sin(std::min(1.0f, t * 1.3f) * pi), it->y - 0.04f * t});
  }
  p.poly(c, vane);
  c.apply_paint(p.down(1.0f, hex(0xFAF6EC), 0.3f, hex(0xD8CCB4)));
  p.stroke(c, feather, 0.012f, 0.006f);
  c.apply_colour(hex(0xB8A888));
}

void beach_umbrella(raster& c, const pen& p, dice&) {
  // A beach umbrella stuck in the sand, its canopy in wide stripes, tilted against the sun.
  const turned t{0.0f, 0.0f, -0.15f};
  shadow(c, p, 0.7f, 0.2f, 0.15f);
  p.stroke(c, t({{0.0f, -0.02f}, {0.0f, 0.86f}}), 0.02f);
  c.apply_colour(hex(0xE8E4DA));
  const int panels = 8;
  for (int k = 0; k < panels; ++k) {
    const float a0 = pi * static_cast<float>(k) / panels,
                a1 = pi * static_cast<float>(k + 1) / panels;
    std::vector<point> panel = {{0.0f, 0.98f}};
    for (int i = 0; i <= 4; ++i) {
      const float a = a0 + (a1 - a0) * static_cast<float>(i) / 4.0f;
      panel.push_back(
          {-std::cos(a) * 0.7f, 0.7f + std::sin(a) * 0.02f - 0.04f * std::sin(a * panels)});
    }
    p.poly(c, t(panel));
    c.apply_colour(k % 2 ? white : hex(0xE84A3A));
  }
  p.poly(c, t(arc(0, 0.7f, 0.7f, 0.03f, pi, 2 * pi, 16)));
  c.apply_colour(hex(0x8A3A2A), 0.25f);
  const point tip = t(0.0f, 1.0f);
  p.disc(c, tip.x, tip.y, 0.02f);
  c.apply_colour(hex(0xE8E4DA));
}

void esky(raster& c, const pen& p, dice&) {
  // A cool box for the drinks: blue body, white lid, the handle folded over it.
  shadow(c, p, 0.5f, 0.28f);
  p.poly(c, rounded_rect(-0.42f, 0.0f, 0.42f, 0.5f, 0.05f));
  c.apply_paint(p.down(0.5f, hex(0x3A8AD8), 0.0f, hex(0x1E5AA0)));
  p.poly(c, rounded_rect(-0.45f, 0.48f, 0.45f, 0.64f, 0.05f));
  c.apply_paint(p.down(0.64f, white, 0.48f, hex(0xD8DCE2)));
  p.stroke(c, {{-0.3f, 0.6f}, {-0.28f, 0.74f}, {0.28f, 0.74f}, {0.3f, 0.6f}}, 0.04f);
  c.apply_colour(hex(0xF2F2F0));
  p.rect(c, -0.3f, 0.08f, 0.3f, 0.12f);
  c.apply_colour(hex(0x1E4A8A), 0.5f);
}

void beach_towel(raster& c, const pen& p, dice&) {
  // A striped beach towel spread out on the sand, seen at a slant.
  p.poly(c, {{-0.7f, 0.0f}, {0.6f, 0.0f}, {0.46f, 0.3f}, {-0.5f, 0.3f}});
  c.apply_colour(hex(0xF2C230));
  for (int k = 0; k < 4; ++k) {
    const float t0 = 0.12f + 0.22f * static_cast<float>(k), t1 = t0 + 0.1f;
    auto edge = [](float t, float v) {
      return point{-0.7f + 0.2f * v / 0.3f + (1.3f - 0.34f * v / 0.3f) * t, v};
    };
    p.poly(c, {edge(t0, 0), edge(t1, 0), edge(t1, 0.3f), edge(t0, 0.3f)});
  }
  c.apply_colour(hex(0x2E9AC8));
  p.rect(c, -0.7f, -0.015f, 0.6f, 0.0f);
  c.apply_colour(hex(0x8A6A3A), 0.3f);
}

}  // namespace pictures::art_b
