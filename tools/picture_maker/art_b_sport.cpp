#include <array>
#include <cmath>

#include "tools/picture_maker/art_b_pieces.h"

namespace pictures::art_b {
namespace {

// The points of a tilted ellipse's rim, for seams and frames drawn as strokes.
std::vector<point> rim(float u, float v, float ru, float rv, float tilt, float a0 = 0,
                       float a1 = 2 * pi, int steps = 48) {
  std::vector<point> out;
  for (int i = 0; i <= steps; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    const float x = std::cos(a) * ru, y = std::sin(a) * rv;
    out.push_back(
        {u + x * std::cos(tilt) - y * std::sin(tilt), v + x * std::sin(tilt) + y * std::cos(tilt)});
  }
  return out;
}

}  // namespace

void racehorses(raster& c, const pen& p, dice&) {
  // Three horses bunched at the gallop, the farthest first; each jockey in his own silks.
  shadow(c, p, 1.1f, 0.2f);
  const rgb yellow = hex(0xF2C230), blue = hex(0x2E62C0), red = hex(0xD0343A);
  horse(c, p.moved(0.7f, 0.1f, 0.8f), hex(0xA0582C), hex(0x5A2A14), gait::gallop, &yellow, false);
  horse(c, p.moved(-0.7f, 0.05f, 0.88f), hex(0x8E8A86), hex(0x4A4644), gait::gallop, &blue, false);
  horse(c, p.moved(0.05f, 0, 0.96f), hex(0x5A3420), hex(0x1A120E), gait::gallop, &red, false);
}

void saddled_horse(raster& c, const pen& p, dice&) {
  shadow(c, p, 0.55f, 0.25f);
  horse(c, p, hex(0x6A4028), hex(0x1E1410), gait::stand, nullptr, true);
}

void afl_goalposts(raster& c, const pen& p, dice&) {
  // The two tall goal posts between the two shorter behind posts, padded at the foot, on the goal
  // line.
  p.rect(c, -0.95f, -0.012f, 0.95f, 0.012f);
  c.apply_colour(white, 0.85f);
  for (const float side : {-1.0f, 1.0f}) {
    p.ellipse(c, side * 0.22f + 0.04f, 0, 0.06f, 0.015f);
    p.ellipse(c, side * 0.7f + 0.03f, 0, 0.05f, 0.013f);
  }
  c.apply_colour(hex(0x1E2A1A), 0.3f);
  for (const float side : {-1.0f, 1.0f}) {
    p.poly(c, {{side * 0.22f - 0.022f, 0},
               {side * 0.22f + 0.022f, 0},
               {side * 0.22f + 0.014f, 1.0f},
               {side * 0.22f - 0.014f, 1.0f}});
    p.poly(c, {{side * 0.7f - 0.018f, 0},
               {side * 0.7f + 0.018f, 0},
               {side * 0.7f + 0.011f, 0.62f},
               {side * 0.7f - 0.011f, 0.62f}});
  }
  c.apply_paint(p.across(-0.8f, 0.8f, {{0, hex(0xF4F4F0)}, {1, hex(0xD8D8D2)}}));
  for (const float side : {-1.0f, 1.0f}) {
    p.rect(c, side * 0.22f - 0.032f, 0, side * 0.22f + 0.032f, 0.16f);
    p.rect(c, side * 0.7f - 0.028f, 0, side * 0.7f + 0.028f, 0.12f);
  }
  c.apply_colour(hex(0xC8342E));
  for (const float side : {-1.0f, 1.0f}) {
    p.rect(c, side * 0.22f - 0.032f, 0.07f, side * 0.22f + 0.032f, 0.1f);
    p.rect(c, side * 0.7f - 0.028f, 0.05f, side * 0.7f + 0.028f, 0.075f);
  }
  c.apply_colour(white);
}

void afl_ball(raster& c, const pen& p, dice&) {
  // The red leather oval ball, its four panels, the white lace along the top seam.
  const float tilt = 0.35f, u = 0, v = 0.43f, ru = 0.55f, rv = 0.35f;
  shadow(c, p, 0.5f, 0.3f);
  p.ellipse(c, u, v, ru, rv, tilt);
  c.apply_paint(p.down(0.85f, hex(0xD8483A), 0.05f, hex(0x7A1A16)));
  for (const float k : {0.35f, -0.35f}) {
    c.add_stroke(p.map(rim(u, v, ru, rv * std::abs(k), tilt, k > 0 ? 0 : pi, k > 0 ? pi : 2 * pi)),
                 p.len(0.012f));
  }
  c.apply_colour(hex(0x5A1410), 0.7f);
  p.glow(c, -0.12f, 0.55f, 0.28f, 0.12f, hex(0xFFB0A0), 0.35f);
  // The lace: a short run of stitches across the upper seam.
  const auto seam = rim(u, v, ru, rv * 0.35f, tilt, 0.25f * pi, 0.75f * pi, 8);
  for (std::size_t i = 0; i < seam.size(); ++i) {
    const point s = seam[i];
    p.stroke(c, {{s.x - 0.02f, s.y - 0.035f}, {s.x + 0.02f, s.y + 0.035f}}, 0.018f);
  }
  c.add_stroke(p.map(seam), p.len(0.014f));
  c.apply_colour(hex(0xF6F2EA));
}

void league_goalposts(raster& c, const pen& p, dice&) {
  // The H of the rugby league goal: two tall uprights and the crossbar, padded at the foot.
  p.rect(c, -0.9f, -0.012f, 0.9f, 0.012f);
  c.apply_colour(white, 0.85f);
  for (const float side : {-1.0f, 1.0f}) {
    p.poly(c, {{side * 0.36f - 0.02f, 0},
               {side * 0.36f + 0.02f, 0},
               {side * 0.36f + 0.012f, 1.0f},
               {side * 0.36f - 0.012f, 1.0f}});
  }
  p.rect(c, -0.36f, 0.3f, 0.36f, 0.325f);
  c.apply_paint(p.across(-0.5f, 0.5f, {{0, hex(0xF4F4F0)}, {1, hex(0xD6D6D0)}}));
  for (const float side : {-1.0f, 1.0f}) {
    p.rect(c, side * 0.36f - 0.045f, 0, side * 0.36f + 0.045f, 0.2f);
  }
  c.apply_paint(p.down(0.2f, hex(0x3A6AC0), 0, hex(0x1E3E80)));
}

void league_tackle(raster& c, const pen& p, dice&) {
  // A ball carrier in maroon charging into a tackler in sky blue: the tackle of a rugby league
  // match, two figures in their jerseys, shorts and socks.
  shadow(c, p, 0.7f, 0.3f);
  outfit maroon;
  maroon.shirt = hex(0x7A1E36);
  maroon.trim = hex(0xF2C230);
  maroon.v_neck = true;
  maroon.legs = hex(0xF2F0EA);
  maroon.socks = hex(0x7A1E36);
  maroon.skin = hex(0xB07A58);
  outfit blue;
  blue.shirt = hex(0x6CB4E8);
  blue.trim = white;
  blue.v_neck = true;
  blue.legs = hex(0x1E2A50);
  blue.socks = hex(0x6CB4E8);
  blue.skin = hex(0xD8A27E);
  blue.hair = hex(0x6A4A2A);
  body tackler;
  tackler.head = {0.19f, 0.72f};
  tackler.neck = {0.1f, 0.66f};
  tackler.hip = {-0.2f, 0.46f};
  tackler.near_elbow = {0.16f, 0.52f};
  tackler.near_hand = {0.26f, 0.5f};
  tackler.far_elbow = {0.14f, 0.6f};
  tackler.far_hand = {0.26f, 0.58f};
  tackler.near_knee = {-0.1f, 0.26f};
  tackler.near_foot = {-0.24f, 0.03f};
  tackler.far_knee = {-0.32f, 0.28f};
  tackler.far_foot = {-0.46f, 0.08f};
  figure(c, p.moved(0.24f, 0).mirrored(), tackler, blue);
  body carrier;
  carrier.head = {0.1f, 0.9f};
  carrier.neck = {0.05f, 0.83f};
  carrier.hip = {-0.12f, 0.52f};
  carrier.near_elbow = {0.1f, 0.62f};
  carrier.near_hand = {0.04f, 0.66f};
  carrier.far_elbow = {0.2f, 0.76f};
  carrier.far_hand = {0.3f, 0.8f};
  carrier.near_knee = {0.06f, 0.3f};
  carrier.near_foot = {0.0f, 0.03f};
  carrier.far_knee = {-0.22f, 0.3f};
  carrier.far_foot = {-0.38f, 0.12f};
  const pen at = p.moved(-0.22f, 0);
  figure(c, at, carrier, maroon);
  // The ball tucked under the carrier's arm.
  at.ellipse(c, 0.06f, 0.68f, 0.08f, 0.05f, 0.5f);
  c.apply_paint(at.down(0.73f, hex(0xF4F0E6), 0.63f, hex(0xC8C0B0)));
  c.add_stroke(at.map(rim(0.06f, 0.68f, 0.08f, 0.015f, 0.5f, 0, pi, 10)), at.len(0.008f));
  c.apply_colour(hex(0xC8342E));
}

void cricket_stumps(raster& c, const pen& p, dice&) {
  // Three stumps with their two bails, standing on the crease.
  p.rect(c, -0.5f, -0.015f, 0.5f, 0.015f);
  c.apply_colour(white, 0.9f);
  shadow(c, p, 0.2f, 0.25f, 0.06f);
  for (const float u : {-0.13f, 0.0f, 0.13f}) {
    p.poly(c, {{u - 0.026f, 0.02f}, {u + 0.026f, 0.02f}, {u + 0.026f, 0.92f}, {u - 0.026f, 0.92f}});
    p.poly(c, {{u - 0.026f, 0.02f}, {u + 0.026f, 0.02f}, {u, -0.02f}});
  }
  c.apply_paint(
      p.across(-0.18f, 0.18f, {{0, hex(0xF2E2C0)}, {0.5f, hex(0xE6CE9E)}, {1, hex(0xC8AC78)}}));
  for (const float u : {-0.13f, 0.0f, 0.13f}) p.rect(c, u - 0.026f, 0.1f, u + 0.026f, 0.18f);
  c.apply_colour(hex(0x2E5E9A), 0.8f);
  for (const float u : {-0.065f, 0.065f}) {
    p.stroke(c, {{u - 0.062f, 0.95f}, {u + 0.062f, 0.95f}}, 0.03f);
  }
  c.apply_colour(hex(0xE6CE9E));
}

void cricket_bat(raster& c, const pen& p, dice&) {
  // A willow bat lying face up on the grass, its handle bound and gripped, and a red ball with its
  // seam by its toe: drawn along its own length (u across the blade, v up it), then laid down.
  const float turn = 0.3f, flat = 0.42f;
  auto at = [&](float u, float v) {
    return point{-0.45f + v * std::cos(turn) - u * std::sin(turn),
                 0.07f + (v * std::sin(turn) + u * std::cos(turn)) * flat};
  };
  p.poly(c, {at(-0.12f, 0.0f), at(0.14f, 0.0f), at(0.14f, 0.6f), at(-0.12f, 0.6f)});
  p.stroke(c, {at(0.02f, 0.6f), at(0.02f, 1.02f)}, 0.05f);
  c.apply_colour(hex(0x1E3A1A), 0.22f);
  std::vector<point> blade = {at(-0.1f, 0.02f), at(0.1f, 0.02f),   at(0.11f, 0.5f),
                              at(0.08f, 0.58f), at(-0.08f, 0.58f), at(-0.11f, 0.5f)};
  p.poly(c, blade);
  c.apply_paint(
      p.across(-0.1f, 0.2f, {{0, hex(0xF4DEB0)}, {0.6f, hex(0xE2C48C)}, {1, hex(0xB8965E)}}));
  p.poly(c, {at(0.02f, 0.05f), at(0.1f, 0.05f), at(0.1f, 0.5f), at(0.02f, 0.52f)});
  c.apply_colour(hex(0xC8A46C), 0.45f);
  p.stroke(c, {at(0, 0.58f), at(0, 1.02f)}, 0.04f);
  c.apply_colour(hex(0xD8BE8C));
  p.stroke(c, {at(0, 0.7f), at(0, 1.0f)}, 0.05f);
  c.apply_colour(hex(0x1E1E22));
  for (int k = 0; k < 6; ++k) {
    const float v = 0.72f + 0.045f * static_cast<float>(k);
    p.stroke(c, {at(-0.025f, v), at(0.025f, v + 0.02f)}, 0.008f);
  }
  c.apply_colour(hex(0xC8342E), 0.8f);
  // The ball.
  p.ellipse(c, -0.5f, 0.0f, 0.08f, 0.02f);
  c.apply_colour(hex(0x1E3A1A), 0.25f);
  p.disc(c, -0.52f, 0.075f, 0.075f);
  c.apply_paint(p.down(0.15f, hex(0xC83A32), 0, hex(0x6A1410)));
  c.add_stroke(p.map(rim(-0.52f, 0.075f, 0.075f, 0.025f, 1.2f, 0, 2 * pi, 24)), p.len(0.009f));
  c.apply_colour(hex(0xF2E6D8), 0.85f);
  p.disc(c, -0.54f, 0.1f, 0.02f);
  c.apply_colour(white, 0.35f);
}

void baggy_green(raster& c, const pen& p, dice&) {
  // The Test cap: a soft dark green crown of six panels, a short peak and the gold badge.
  shadow(c, p, 0.6f, 0.25f, 0.05f);
  std::vector<point> crown = {{-0.5f, 0.08f}};
  for (const point& q : arc(-0.06f, 0.1f, 0.46f, 0.46f, pi, 0, 24)) crown.push_back(q);
  crown.push_back({0.4f, 0.06f});
  p.poly(c, smooth_closed(crown, 3));
  c.apply_paint(p.down(0.56f, hex(0x2E5E3A), 0.05f, hex(0x173A22)));
  for (const float k : {-0.55f, 0.0f, 0.5f}) {
    std::vector<point> seam;
    for (const point& q : arc(-0.06f, 0.1f, 0.46f * std::abs(k), 0.46f, pi / 2, k < 0 ? pi : 0, 10))
      seam.push_back(q);
    p.stroke(c, seam, 0.01f);
  }
  c.apply_colour(hex(0x0E2414), 0.6f);
  p.disc(c, -0.06f, 0.56f, 0.035f);
  c.apply_colour(hex(0x173A22));
  // The peak reaching forward, lit on top.
  p.poly(c, smooth_closed(
                {{0.22f, 0.1f}, {0.5f, 0.12f}, {0.78f, 0.06f}, {0.62f, 0.01f}, {0.3f, 0.03f}}, 4));
  c.apply_paint(p.down(0.14f, hex(0x2E6A3E), 0.0f, hex(0x12301C)));
  // The badge: a little gold shield with its two supporters.
  const float bu = 0.14f, bv = 0.3f;
  p.poly(c, {{bu - 0.07f, bv + 0.08f},
             {bu + 0.07f, bv + 0.08f},
             {bu + 0.07f, bv - 0.02f},
             {bu, bv - 0.08f},
             {bu - 0.07f, bv - 0.02f}});
  p.ellipse(c, bu - 0.11f, bv + 0.02f, 0.03f, 0.07f);
  p.ellipse(c, bu + 0.11f, bv + 0.02f, 0.03f, 0.07f);
  p.disc(c, bu, bv + 0.13f, 0.03f);
  c.apply_colour(hex(0xE2B84A));
  p.poly(c, {{bu - 0.05f, bv + 0.06f},
             {bu + 0.05f, bv + 0.06f},
             {bu + 0.05f, bv - 0.01f},
             {bu, bv - 0.05f},
             {bu - 0.05f, bv - 0.01f}});
  c.apply_colour(hex(0x9A6A1E), 0.6f);
}

void cricket_pitch(raster& c, const pen& p, dice& d) {
  // The pale, close-mown strip down the middle of the ground, seen from behind one end: worn
  // patches, the popping and bowling creases at both ends.
  p.poly(c, {{-0.5f, 0}, {0.5f, 0}, {0.2f, 1}, {-0.2f, 1}});
  c.apply_paint(p.down(1, hex(0xD8CC98), 0, hex(0xC8B47A)));
  for (int i = 0; i < 14; ++i) {
    const float v = d.roll(0.05f, 0.95f), w = 0.5f - 0.3f * v;
    p.ellipse(c, d.roll(-0.4f, 0.4f) * w, v, d.roll(0.03f, 0.08f) * w * 2, 0.01f);
  }
  c.apply_colour(hex(0xB09A62), 0.4f);
  auto width = [](float v) { return 0.5f - 0.3f * v; };
  for (const float v : {0.1f, 0.16f, 0.84f, 0.88f}) {
    p.rect(c, -width(v) * 0.95f, v, width(v) * 0.95f, v + 0.008f);
  }
  c.apply_colour(white, 0.9f);
}

void tennis_racquet(raster& c, const pen& p, dice&) {
  // A wooden racquet of the 1960s, laminated frame and gut strings, lying on the grass beside a
  // white ball: drawn along its own length and laid down flat in perspective.
  const float turn = -1.15f, flat = 0.42f;
  auto at = [&](float a, float b) {
    const float x = a * std::cos(turn) - b * std::sin(turn),
                y = a * std::sin(turn) + b * std::cos(turn);
    return point{-0.55f + x, 0.2f + y * flat};
  };
  auto along = [&](const std::vector<point>& pts) {
    std::vector<point> out;
    for (const point& q : pts) out.push_back(at(q.x, q.y));
    return out;
  };
  const float hv = 0.78f, hu = 0.2f, hr = 0.26f;
  // Its shadow on the grass.
  p.poly(c, along(rim(0.03f, hv - 0.03f, hu, hr, 0)));
  p.stroke(c, along({{0.03f, -0.03f}, {0.03f, 0.5f}}), 0.06f);
  c.apply_colour(hex(0x1E3A1A), 0.25f);
  // Handle and throat.
  p.stroke(c, along({{0, 0.0f}, {0, 0.4f}}), 0.05f, 0.04f);
  c.apply_colour(hex(0x8A5A30));
  p.stroke(c, along({{0, 0.0f}, {0, 0.26f}}), 0.06f, 0.055f);
  c.apply_colour(hex(0x3A2A22));
  for (int k = 0; k < 6; ++k) {
    const float b = 0.03f + 0.04f * static_cast<float>(k);
    p.stroke(c, along({{-0.04f, b}, {0.04f, b + 0.02f}}), 0.006f);
  }
  c.apply_colour(hex(0x6A564A));
  p.poly(c, along({{-0.03f, 0.38f}, {0.03f, 0.38f}, {0.16f, 0.56f}, {-0.16f, 0.56f}}));
  c.apply_colour(hex(0xC8985E));
  // Strings, then the frame over their ends.
  for (int k = -5; k <= 5; ++k) {
    const float a = static_cast<float>(k) * hu / 6;
    const float h = hr * std::sqrt(std::max(0.0f, 1 - (a / hu) * (a / hu)));
    p.stroke(c, along({{a, hv - h}, {a, hv + h}}), 0.005f);
  }
  for (int k = -7; k <= 7; ++k) {
    const float b = static_cast<float>(k) * hr / 8;
    const float w = hu * std::sqrt(std::max(0.0f, 1 - (b / hr) * (b / hr)));
    p.stroke(c, along({{-w, hv + b}, {w, hv + b}}), 0.005f);
  }
  c.apply_colour(hex(0xF2ECD8), 0.9f);
  const auto frame_line = along(rim(0, hv, hu, hr, 0));
  p.stroke(c, frame_line, 0.04f);
  c.apply_colour(hex(0xB07A44));
  p.stroke(c, frame_line, 0.014f);
  c.apply_colour(hex(0xE2B880));
  // The ball, white as balls were then, its seam curving round it.
  p.ellipse(c, 0.52f, 0.0f, 0.07f, 0.02f);
  c.apply_colour(hex(0x1E3A1A), 0.25f);
  p.disc(c, 0.5f, 0.07f, 0.07f);
  c.apply_paint(p.down(0.14f, hex(0xFAFAF4), 0, hex(0xC8C8BC)));
  c.add_stroke(p.map(rim(0.5f, 0.07f, 0.055f, 0.035f, 0.5f, -0.6f, 1.9f, 16)), p.len(0.008f));
  c.apply_colour(hex(0x9A9A90));
}

void runner(raster& c, const pen& p, dice&) {
  // A sprinter at full stride in a hooded one-piece suit of green with gold and silver.
  shadow(c, p, 0.35f, 0.25f, -0.05f);
  body b;
  b.head = {0.22f, 0.92f};
  b.neck = {0.15f, 0.85f};
  b.hip = {0.0f, 0.53f};
  b.near_elbow = {0.22f, 0.66f};
  b.near_hand = {0.32f, 0.78f};
  b.far_elbow = {-0.12f, 0.7f};
  b.far_hand = {-0.22f, 0.6f};
  b.near_knee = {0.25f, 0.42f};
  b.near_foot = {0.2f, 0.18f};
  b.far_knee = {-0.06f, 0.3f};
  b.far_foot = {-0.3f, 0.12f};
  b.head_r = 0.06f;
  outfit o;
  o.shirt = hex(0x1E8A4A);
  o.legs = hex(0x1E8A4A);
  o.shorts = 1;
  o.sleeves = 1;
  o.socks_from = 1;
  o.hood = true;
  o.skin = hex(0x7A4A32);
  o.shoes = hex(0xF2C230);
  figure(c, p, b, o);
  // The gold and silver stripes down the suit's side.
  p.stroke(c,
           {{b.neck.x - 0.02f, b.neck.y - 0.02f},
            {b.hip.x - 0.03f, b.hip.y},
            {b.far_knee.x, b.far_knee.y + 0.02f}},
           0.018f);
  c.apply_colour(hex(0xF2C230));
  p.stroke(c,
           {{b.hip.x + 0.01f, b.hip.y - 0.02f},
            {b.near_knee.x - 0.01f, b.near_knee.y - 0.015f},
            {b.near_foot.x - 0.01f, b.near_foot.y + 0.04f}},
           0.012f);
  c.apply_colour(hex(0xD8DCE0));
}

}  // namespace pictures::art_b
