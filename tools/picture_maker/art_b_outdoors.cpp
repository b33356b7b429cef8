#include <array>
#include <cmath>

#include "tools/picture_maker/art_b_pieces.h"

namespace pictures::art_b {
namespace {

// Leaf clumps round a point, darker ones first, for a tree's crown.
void foliage(raster& c, const pen& p, dice& d, const std::vector<point>& tips, float spread,
             float size, rgb dark, rgb light) {
  for (const point& t : tips) {
    for (int k = 0; k < 7; ++k) {
      p.disc(c, t.x + d.roll(-spread, spread), t.y + d.roll(-spread, spread) * 0.55f,
             size * d.roll(0.7f, 1.1f));
    }
  }
  c.apply_colour(dark);
  for (const point& t : tips) {
    for (int k = 0; k < 4; ++k) {
      p.disc(c, t.x + d.roll(-spread, spread) * 0.8f,
             t.y + spread * 0.2f + d.roll(-spread, spread) * 0.4f, size * d.roll(0.5f, 0.8f));
    }
  }
  c.apply_colour(light, 0.85f);
}

// A eucalypt: a trunk dividing into limbs, each ending in a clump of leaves. The shape is fixed,
// so a mirrored tree is the same tree mirrored; only the leaves are scattered.
void eucalypt(raster& c, const pen& p, dice& d, rgb bark, rgb dark, rgb light, bool gnarled) {
  const std::array<std::array<point, 3>, 5> limbs = {{
      {{{0.02f, 0.42f}, {-0.2f, 0.62f}, {-0.46f, 0.74f}}},
      {{{0.04f, 0.46f}, {-0.04f, 0.7f}, {-0.14f, 0.9f}}},
      {{{0.05f, 0.48f}, {0.16f, 0.72f}, {0.2f, 0.92f}}},
      {{{0.04f, 0.44f}, {0.26f, 0.6f}, {0.5f, 0.72f}}},
      {{{0.03f, 0.5f}, {0.06f, 0.74f}, {0.04f, 0.98f}}},
  }};
  const float bend = gnarled ? 0.06f : 0.02f;
  p.stroke(c, {{0, 0}, {bend, 0.2f}, {-bend * 0.5f, 0.34f}, {0.03f, 0.46f}}, 0.09f, 0.055f);
  for (const auto& l : limbs) p.stroke(c, {l[0], l[1], l[2]}, 0.04f, 0.012f);
  c.apply_colour(bark);
  std::vector<point> tips;
  for (const auto& l : limbs) tips.push_back(l[2]);
  foliage(c, p, d, tips, 0.13f, 0.075f, dark, light);
}

// Flames: tongues of fire rising from a point, yellow inside orange.
void flames(raster& c, const pen& p, float u, float v, float h) {
  const std::array<std::array<float, 3>, 5> tongues = {{{-0.5f, 0.6f, -0.2f},
                                                        {0.45f, 0.7f, 0.25f},
                                                        {0.0f, 1.0f, 0.05f},
                                                        {-0.25f, 0.8f, -0.1f},
                                                        {0.25f, 0.85f, 0.1f}}};
  for (const auto& t : tongues) {
    p.poly(c, smooth_closed({{u + t[0] * h * 0.5f - h * 0.16f, v},
                             {u + t[0] * h * 0.5f + h * 0.16f, v},
                             {u + t[0] * h * 0.5f + t[2] * h + h * 0.03f, v + t[1] * h * 0.6f},
                             {u + t[0] * h * 0.3f + t[2] * h * 1.5f, v + t[1] * h}},
                            4));
  }
  c.apply_paint(p.down(v + h, hex(0xF2A030), v, hex(0xE0502A)));
  p.poly(c, smooth_closed({{u - h * 0.18f, v},
                           {u + h * 0.18f, v},
                           {u + h * 0.06f, v + h * 0.45f},
                           {u, v + h * 0.62f}},
                          4));
  c.apply_colour(hex(0xFFE070));
  p.glow(c, u, v + h * 0.3f, h * 1.4f, h * 0.9f, hex(0xFFB050), 0.35f);
}

}  // namespace

void coolibah(raster& c, const pen& p, dice& d) {
  // A coolibah by the billabong: a short, twisted grey trunk and a wide, low crown of dull
  // blue-green leaves.
  shadow(c, p, 0.6f, 0.2f);
  eucalypt(c, p, d, hex(0x9A948A), hex(0x4E6A52), hex(0x7A9676), true);
}

void ghost_gum(raster& c, const pen& p, dice& d) {
  // A ghost gum: its trunk and limbs chalk white against the red ranges, its leaves bright green.
  shadow(c, p, 0.5f, 0.2f);
  eucalypt(c, p, d, hex(0xF6F2EA), hex(0x4E7A3E), hex(0x8AB45A), false);
}

void swag_camp(raster& c, const pen& p, dice& d) {
  // A swagman's camp: a fire of crossed sticks with the billy hung over it on a green stick
  // between two forked ones, and his rolled swag strapped up beside it.
  shadow(c, p, 0.9f, 0.2f);
  // Forked sticks and the crossbar.
  for (const float u : {-0.42f, 0.12f}) {
    p.stroke(c, {{u, 0}, {u + 0.01f, 0.56f}}, 0.022f);
    p.stroke(c, {{u + 0.01f, 0.5f}, {u + 0.05f, 0.6f}}, 0.016f);
  }
  p.stroke(c, {{-0.5f, 0.56f}, {0.2f, 0.56f}}, 0.018f);
  c.apply_colour(hex(0x6A4A2A));
  // The fire under the billy.
  for (int k = 0; k < 4; ++k) {
    const float a = -0.5f + 0.33f * static_cast<float>(k);
    p.stroke(c,
             {{-0.15f - std::cos(a) * 0.2f, 0.02f + std::sin(a) * 0.03f},
              {-0.15f + std::cos(a) * 0.2f, 0.06f - std::sin(a) * 0.03f}},
             0.035f);
  }
  c.apply_colour(hex(0x4A3020));
  flames(c, p, -0.15f, 0.06f, 0.26f);
  // The billy: a blackened tin with its wire handle.
  p.stroke(c, {{-0.23f, 0.44f}, {-0.15f, 0.56f}, {-0.07f, 0.44f}}, 0.008f);
  c.apply_colour(hex(0x3A3A3A));
  p.rect(c, -0.25f, 0.26f, -0.05f, 0.44f);
  p.ellipse(c, -0.15f, 0.44f, 0.1f, 0.02f);
  c.apply_paint(
      p.across(-0.25f, -0.05f, {{0, hex(0x3A3A3E)}, {0.4f, hex(0x8A8E94)}, {1, hex(0x2A2A2E)}}));
  p.ellipse(c, -0.15f, 0.26f, 0.1f, 0.02f);
  c.apply_colour(hex(0x1A1A1A));
  for (int i = 0; i < 6; ++i) {
    p.glow(c, -0.15f + d.roll(-0.05f, 0.1f), 0.66f + 0.06f * static_cast<float>(i), 0.06f, 0.04f,
           hex(0xF2F2F4), 0.35f);
  }
  // The swag: a canvas roll tied with two straps.
  const float su = 0.55f;
  p.rect(c, su - 0.3f, 0.0f, su + 0.3f, 0.22f);
  p.ellipse(c, su - 0.3f, 0.11f, 0.05f, 0.11f);
  c.apply_paint(p.down(0.22f, hex(0xC8B488), 0.0f, hex(0x8E7A56)));
  p.ellipse(c, su + 0.3f, 0.11f, 0.05f, 0.11f);
  c.apply_colour(hex(0xB09E74));
  c.add_stroke(p.map(arc(su + 0.3f, 0.11f, 0.03f, 0.07f, 0, 5.5f, 16)), p.len(0.01f));
  c.apply_colour(hex(0x7A6A4A));
  for (const float u : {su - 0.15f, su + 0.15f}) p.rect(c, u - 0.02f, -0.005f, u + 0.02f, 0.225f);
  c.apply_colour(hex(0x5A3A22));
}

void sheep(raster& c, const pen& p, dice& d) {
  // A merino, woolly and round, dark face and legs, grazing.
  shadow(c, p, 0.4f, 0.25f);
  for (const float u : {-0.24f, -0.14f, 0.16f, 0.26f})
    p.rect(c, u - 0.025f, 0.0f, u + 0.025f, 0.3f);
  c.apply_colour(hex(0x2A2420));
  std::vector<point> wool;
  for (int i = 0; i < 18; ++i) {
    const float a = 2 * pi * static_cast<float>(i) / 18.0f;
    wool.push_back({std::cos(a) * 0.36f, 0.45f + std::sin(a) * 0.2f});
  }
  for (const point& w : wool) p.disc(c, w.x, w.y, 0.07f + d.roll(0, 0.02f));
  p.ellipse(c, 0, 0.45f, 0.36f, 0.2f);
  c.apply_paint(p.down(0.7f, hex(0xFAF6EC), 0.25f, hex(0xD8D0C0)));
  // Head down to the grass.
  p.ellipse(c, 0.42f, 0.3f, 0.07f, 0.11f, -0.6f);
  c.apply_colour(hex(0x2E2824));
  p.ellipse(c, 0.36f, 0.4f, 0.06f, 0.025f, 0.5f);
  c.apply_colour(hex(0x3A322C));
  p.disc(c, 0.4f, 0.34f, 0.012f);
  c.apply_colour(white, 0.7f);
}

void didgeridoo(raster& c, const pen& p, dice&) {
  // A didgeridoo lying on the red earth: a long eucalypt branch, hollow end to end, widening to
  // its bell, painted in ochre bands with dots and cross-hatching, a ring of beeswax at the
  // mouthpiece.
  shadow(c, p, 1.3f, 0.25f);
  const point a{-1.25f, 0.1f}, b{1.2f, 0.3f};
  const float ra = 0.07f, rb = 0.12f;
  auto along = [&](float t, float side) {
    const float dx = b.x - a.x, dy = b.y - a.y, n = std::hypot(dx, dy);
    const float r = ra + (rb - ra) * t * t;
    return point{a.x + dx * t - dy / n * r * side, a.y + dy * t + dx / n * r * side};
  };
  std::vector<point> tube;
  for (int i = 0; i <= 20; ++i) tube.push_back(along(static_cast<float>(i) / 20.0f, 1));
  for (int i = 20; i >= 0; --i) tube.push_back(along(static_cast<float>(i) / 20.0f, -1));
  p.poly(c, tube);
  c.apply_paint(p.down(0.42f, hex(0xC8864A), 0.04f, hex(0x7A4422)));
  // Painted in ochres: a red ground between black and white rings, rows of yellow dots and a
  // white cross-hatched panel.
  auto band = [&](float t0, float t1) {
    p.poly(c, {along(t0, 1.04f), along(t1, 1.04f), along(t1, -1.04f), along(t0, -1.04f)});
  };
  band(0.2f, 0.8f);
  c.apply_colour(hex(0xA8402A), 0.85f);
  for (const float t : {0.2f, 0.34f, 0.5f, 0.66f, 0.8f}) band(t - 0.012f, t + 0.012f);
  c.apply_colour(hex(0x1E120C));
  for (const float t : {0.225f, 0.315f, 0.525f, 0.635f}) band(t - 0.005f, t + 0.005f);
  c.apply_colour(hex(0xF2E8D8));
  for (const float t : {0.27f, 0.58f, 0.73f}) {
    for (int i = -3; i <= 3; ++i) {
      for (const float dt : {-0.016f, 0.0f, 0.016f}) {
        const point q = along(t + dt + (i % 2 ? 0.008f : 0.0f), static_cast<float>(i) * 0.26f);
        p.disc(c, q.x, q.y, 0.011f);
      }
    }
  }
  c.apply_colour(hex(0xE8B848));
  for (int k = 0; k < 8; ++k) {
    const float t = 0.37f + 0.014f * static_cast<float>(k);
    p.stroke(c, {along(t, 0.95f), along(t + 0.035f, -0.95f)}, 0.005f);
    p.stroke(c, {along(t + 0.035f, 0.95f), along(t, -0.95f)}, 0.005f);
  }
  c.apply_colour(hex(0xF2E8D8), 0.85f);
  p.stroke(c, {along(0.03f, 0.55f), along(0.97f, 0.55f)}, 0.012f);
  c.apply_colour(white, 0.18f);
  // The beeswax mouthpiece and the dark bore at the bell.
  p.poly(c, {along(0, 1.1f), along(0.025f, 1.1f), along(0.025f, -1.1f), along(0, -1.1f)});
  c.apply_colour(hex(0x2A1A10));
  const point end = along(1, 0);
  p.ellipse(c, end.x, end.y, 0.035f, rb * 1.02f, -0.08f);
  c.apply_colour(hex(0x9A5A2E));
  p.ellipse(c, end.x + 0.005f, end.y, 0.022f, rb * 0.75f, -0.08f);
  c.apply_colour(hex(0x1E120A));
}

void country_pub(raster& c, const pen& p, dice&) {
  // A country pub on its corner: two storeys of brick under a corrugated iron roof, a deep
  // verandah all along with its cast-iron lace and the balcony above, tall sash windows.
  shadow(c, p, 1.5f, 0.2f);
  const rgb brick = hex(0xC0704A), iron = hex(0xB8C0C4), trim = hex(0xF2EEE2),
            green = hex(0x2E5A3E);
  p.rect(c, -1.3f, 0.0f, 1.3f, 0.82f);
  c.apply_paint(p.down(0.82f, mix(brick, white, 0.1f), 0.0f, mix(brick, hex(0x1A1010), 0.2f)));
  p.poly(c, {{-1.38f, 0.8f}, {1.38f, 0.8f}, {1.2f, 0.98f}, {-1.2f, 0.98f}});
  c.apply_paint(p.down(0.98f, iron, 0.8f, hex(0x8A9296)));
  for (float u = -1.3f; u < 1.3f; u += 0.05f) p.rect(c, u, 0.8f, u + 0.012f, 0.98f);
  c.apply_colour(hex(0x7A8286), 0.4f);
  // Sash windows, upstairs and down, and the doors.
  for (int k = 0; k < 7; ++k) {
    const float u = -1.1f + 0.366f * static_cast<float>(k);
    for (const float v : {0.5f, 0.1f}) {
      const bool door = v < 0.3f && (k == 3);
      p.rect(c, u - 0.08f, v, u + 0.08f, v + (door ? 0.3f : 0.22f));
      c.apply_colour(trim);
      p.rect(c, u - 0.06f, v + 0.02f, u + 0.06f, v + (door ? 0.28f : 0.2f));
      c.apply_colour(door ? green : hex(0x3A4A5A));
      if (!door) {
        p.rect(c, u - 0.06f, v + 0.1f, u + 0.06f, v + 0.115f);
        c.apply_colour(trim);
      }
    }
  }
  // The verandah roof and the balcony's floor, its posts and the iron lace between them.
  p.poly(c, {{-1.42f, 0.44f}, {1.42f, 0.44f}, {1.3f, 0.5f}, {-1.3f, 0.5f}});
  c.apply_colour(iron);
  p.rect(c, -1.42f, 0.42f, 1.42f, 0.45f);
  c.apply_colour(green);
  for (float u = -1.38f; u <= 1.4f; u += 0.23f) {
    p.rect(c, u - 0.012f, 0.0f, u + 0.012f, 0.42f);
    p.rect(c, u - 0.012f, 0.45f, u + 0.012f, 0.78f);
  }
  p.rect(c, -1.42f, 0.76f, 1.42f, 0.79f);
  p.rect(c, -1.42f, 0.56f, 1.42f, 0.57f);
  c.apply_colour(green);
  for (float u = -1.38f; u < 1.38f; u += 0.23f) {
    for (const float v : {0.36f, 0.7f}) {
      c.add_stroke(p.map(arc(u + 0.115f, v + 0.06f, 0.1f, 0.05f, pi, 2 * pi, 12)), p.len(0.01f));
      for (int i = 1; i < 4; ++i) {
        const float x = u + 0.0575f * static_cast<float>(i);
        p.stroke(c, {{x, v + 0.06f}, {x, v - 0.0f}}, 0.006f);
      }
    }
    p.stroke(c, {{u, 0.57f}, {u + 0.23f, 0.57f}}, 0.006f);
    for (int i = 0; i < 8; ++i) {
      const float x = u + 0.03f * static_cast<float>(i);
      p.stroke(c, {{x, 0.45f}, {x, 0.56f}}, 0.005f);
    }
  }
  c.apply_colour(trim);
  p.rect(c, -1.42f, -0.02f, 1.42f, 0.02f);
  c.apply_colour(hex(0x8A7A66));
}

void two_mates(raster& c, const pen& p, dice&) {
  // Two people yarning on the footpath, facing each other, one in a work shirt and bush hat.
  shadow(c, p, 0.6f, 0.25f);
  body b;
  b.head = {0.04f, 0.92f};
  b.neck = {0.0f, 0.82f};
  b.hip = {-0.02f, 0.48f};
  b.near_elbow = {0.06f, 0.62f};
  b.near_hand = {0.16f, 0.64f};
  b.far_elbow = {-0.06f, 0.62f};
  b.far_hand = {-0.02f, 0.5f};
  b.near_knee = {0.02f, 0.25f};
  b.near_foot = {0.02f, 0.02f};
  b.far_knee = {-0.06f, 0.25f};
  b.far_foot = {-0.08f, 0.02f};
  outfit left;
  left.shirt = hex(0x3A6AA8);
  left.legs = hex(0x3A3E4A);
  left.shorts = 1;
  left.socks_from = 1;
  left.skin = hex(0xD8A27E);
  left.hair = hex(0x6A4A2A);
  const pen a = p.moved(-0.24f, 0);
  figure(c, a, b, left);
  // His bush hat.
  a.ellipse(c, 0.03f, 0.975f, 0.13f, 0.025f);
  a.poly(c, smooth_closed(
                {{-0.05f, 0.98f}, {0.11f, 0.98f}, {0.09f, 1.06f}, {0.03f, 1.05f}, {-0.03f, 1.06f}},
                3));
  c.apply_colour(hex(0x7A5A3A));
  outfit right;
  right.shirt = hex(0xD8603A);
  right.legs = hex(0xE2D2B0);
  right.shorts = 0.55f;
  right.socks_from = 0.7f;
  right.skin = hex(0x8A5A3E);
  right.hair = hex(0x1E1A18);
  body r = b;
  r.near_hand = {0.12f, 0.52f};
  r.near_elbow = {0.08f, 0.64f};
  figure(c, p.moved(0.26f, 0).mirrored(), r, right);
}

void speech_bubbles(raster& c, const pen& p, dice&) {
  // Two speech bubbles answering each other, the words left to the player: only three dots.
  for (const auto& b : std::array<std::array<float, 4>, 2>{
           {{-0.45f, 0.62f, 0.42f, 1.0f}, {0.5f, 0.32f, 0.36f, -1.0f}}}) {
    const float u = b[0], v = b[1], r = b[2], side = b[3];
    p.ellipse(c, u + 0.015f, v - 0.02f, r, r * 0.62f);
    p.poly(c, {{u - side * r * 0.4f, v - r * 0.4f},
               {u - side * r * 0.1f, v - r * 0.5f},
               {u - side * r * 0.75f, v - r * 0.98f}});
    c.apply_colour(hex(0x1E2A3A), 0.18f);
    p.ellipse(c, u, v, r, r * 0.62f);
    p.poly(c, {{u - side * r * 0.45f, v - r * 0.38f},
               {u - side * r * 0.12f, v - r * 0.5f},
               {u - side * r * 0.8f, v - r * 0.95f}});
    c.apply_colour(white);
    for (int k = -1; k <= 1; ++k) p.disc(c, u + static_cast<float>(k) * r * 0.38f, v, r * 0.1f);
    c.apply_colour(hex(0x3A4A5E));
  }
}

void crocodile(raster& c, const pen& p, dice&) {
  // A saltwater crocodile on the mud bank, side on: the long armoured body and tail with their
  // ridges of scutes, the splayed legs, the long snout with its ragged teeth.
  shadow(c, p, 1.4f, 0.25f);
  const rgb hide = hex(0x5A6A3A), belly = hex(0xC8C48A);
  for (const float u : {-0.42f, 0.5f}) {
    p.stroke(c, {{u, 0.2f}, {u - 0.1f, 0.08f}, {u - 0.02f, 0.01f}}, 0.1f, 0.07f);
  }
  c.apply_colour(mix(hide, hex(0x101010), 0.3f));
  const std::vector<point> outline = {
      {-1.5f, 0.08f}, {-1.0f, 0.18f}, {-0.5f, 0.34f}, {0.0f, 0.44f}, {0.45f, 0.44f},
      {0.7f, 0.38f},  {0.82f, 0.38f}, {0.95f, 0.34f}, {1.2f, 0.26f}, {1.48f, 0.2f},
      {1.52f, 0.14f}, {1.3f, 0.1f},   {1.0f, 0.12f},  {0.8f, 0.14f}, {0.5f, 0.12f},
      {0.0f, 0.12f},  {-0.5f, 0.13f}, {-1.0f, 0.09f}};
  p.poly(c, smooth_closed(outline, 6));
  c.apply_paint(p.down(0.46f, mix(hide, white, 0.12f), 0.08f, mix(hide, hex(0x101010), 0.25f)));
  p.poly(c, smooth_closed({{-0.7f, 0.14f}, {0.75f, 0.15f}, {0.6f, 0.22f}, {-0.5f, 0.2f}}, 4));
  c.apply_colour(belly, 0.65f);
  // Ridges of scutes along the back and tail, and the rows of plates on the flank.
  auto back = [](float u) {
    if (u < -0.5f) return 0.08f + (u + 1.5f) * 0.26f;
    if (u < 0.45f) return 0.34f + (u + 0.5f) * 0.105f;
    return 0.44f - (u - 0.45f) * 0.24f;
  };
  for (int k = 0; k < 24; ++k) {
    const float u = -1.42f + 0.09f * static_cast<float>(k);
    if (u > 0.66f) break;
    const float top = back(u) - 0.01f;
    p.poly(c, {{u - 0.035f, top - 0.02f}, {u, top + 0.05f}, {u + 0.035f, top - 0.02f}});
  }
  c.apply_colour(mix(hide, hex(0x101010), 0.35f));
  for (int k = 0; k < 14; ++k) {
    const float u = -0.6f + 0.1f * static_cast<float>(k);
    p.stroke(c, {{u, 0.18f}, {u + 0.02f, back(u) - 0.06f}}, 0.006f);
    p.stroke(c, {{u - 0.05f, 0.28f}, {u + 0.05f, 0.28f}}, 0.005f);
  }
  c.apply_colour(mix(hide, hex(0x101010), 0.4f), 0.45f);
  // Teeth along the jaw, eye and nostril.
  for (int k = 0; k < 9; ++k) {
    const float u = 0.92f + 0.065f * static_cast<float>(k);
    p.poly(c, {{u - 0.016f, 0.14f}, {u + 0.016f, 0.14f}, {u, 0.19f}});
  }
  c.apply_colour(hex(0xF2EEDC));
  p.stroke(c, {{0.84f, 0.16f}, {1.0f, 0.14f}, {1.5f, 0.15f}}, 0.012f);
  c.apply_colour(hex(0x2A2A1A));
  p.ellipse(c, 0.82f, 0.38f, 0.06f, 0.04f);
  c.apply_colour(hex(0x4A5A2A));
  p.disc(c, 0.83f, 0.385f, 0.02f);
  c.apply_colour(hex(0xD8C040));
  p.stroke(c, {{0.815f, 0.37f}, {0.845f, 0.4f}}, 0.008f);
  c.apply_colour(hex(0x1A1A10));
  p.disc(c, 1.46f, 0.2f, 0.014f);
  c.apply_colour(hex(0x1A1A10));
  for (const float u : {-0.32f, 0.62f}) {
    p.stroke(c, {{u, 0.2f}, {u + 0.1f, 0.08f}, {u + 0.2f, 0.01f}}, 0.11f, 0.075f);
  }
  c.apply_colour(hide);
}

void bush_hat(raster& c, const pen& p, dice&) {
  // A broad-brimmed felt bush hat, its band set with a row of crocodile teeth.
  shadow(c, p, 0.7f, 0.28f);
  p.ellipse(c, 0, 0.12f, 0.72f, 0.12f);
  c.apply_paint(p.down(0.24f, hex(0x8A6A4A), 0.0f, hex(0x5A4230)));
  p.poly(c, smooth_closed({{-0.38f, 0.16f},
                           {0.38f, 0.16f},
                           {0.36f, 0.5f},
                           {0.18f, 0.62f},
                           {0.0f, 0.56f},
                           {-0.18f, 0.62f},
                           {-0.36f, 0.5f}},
                          5));
  c.apply_paint(
      p.across(-0.4f, 0.4f, {{0, hex(0x6A4E36)}, {0.4f, hex(0x9A7A56)}, {1, hex(0x5A4230)}}));
  p.rect(c, -0.38f, 0.16f, 0.38f, 0.26f);
  c.apply_colour(hex(0x3A2A1E));
  for (int k = 0; k < 9; ++k) {
    const float u = -0.32f + 0.08f * static_cast<float>(k);
    p.poly(c, {{u - 0.02f, 0.24f}, {u + 0.02f, 0.24f}, {u + 0.005f, 0.15f}});
  }
  c.apply_colour(hex(0xF2EEDC));
  p.ellipse(c, 0, 0.08f, 0.7f, 0.06f);
  c.apply_colour(hex(0x4A3626), 0.4f);
}

void clapperboard(raster& c, const pen& p, dice&) {
  // A film clapperboard: the slate with its chalk lines and the striped clapper opened above it.
  shadow(c, p, 0.5f, 0.25f);
  p.rect(c, -0.45f, 0.0f, 0.45f, 0.58f);
  c.apply_colour(hex(0x1E1E24));
  for (const float v : {0.2f, 0.36f}) p.rect(c, -0.42f, v, 0.42f, v + 0.012f);
  p.rect(c, -0.01f, 0.04f, 0.01f, 0.36f);
  c.apply_colour(hex(0xE8E8E0), 0.85f);
  auto stripes = [&](float v0, float v1, float tilt) {
    const float cu = -0.45f;
    auto at = [&](float u, float v) {
      return point{cu + (u - cu) * std::cos(tilt) - (v - v0) * std::sin(tilt),
                   v0 + (u - cu) * std::sin(tilt) + (v - v0) * std::cos(tilt)};
    };
    p.poly(c, {at(-0.45f, v0), at(0.45f, v0), at(0.45f, v1), at(-0.45f, v1)});
    c.apply_colour(white);
    for (int k = 0; k < 5; ++k) {
      const float u = -0.42f + 0.18f * static_cast<float>(k);
      p.poly(c, {at(u, v0), at(u + 0.09f, v0), at(u + 0.14f, v1), at(u + 0.05f, v1)});
    }
    c.apply_colour(hex(0x1E1E24));
  };
  stripes(0.58f, 0.68f, 0.0f);
  stripes(0.7f, 0.8f, 0.32f);
}

void poppy_wreath(raster& c, const pen& p, dice& d) {
  // A wreath of red poppies and green leaves on a low stand, with a sprig of rosemary tied at its
  // foot.
  shadow(c, p, 0.5f, 0.25f);
  p.stroke(c, {{-0.3f, 0.0f}, {0.0f, 0.5f}}, 0.03f);
  p.stroke(c, {{0.3f, 0.0f}, {0.0f, 0.5f}}, 0.03f);
  c.apply_colour(hex(0x4A3222));
  const float cu = 0, cv = 0.52f, r = 0.38f;
  for (int i = 0; i < 36; ++i) {
    const float a = 2 * pi * static_cast<float>(i) / 36.0f;
    p.ellipse(c, cu + std::cos(a) * r, cv + std::sin(a) * r, 0.09f, 0.04f, a + 0.6f);
  }
  c.apply_colour(hex(0x3A6A3A));
  for (int i = 0; i < 14; ++i) {
    const float a = 2 * pi * static_cast<float>(i) / 14.0f + d.roll(-0.1f, 0.1f);
    const float u = cu + std::cos(a) * r, v = cv + std::sin(a) * r;
    for (int k = 0; k < 4; ++k) {
      const float b = static_cast<float>(k) * pi / 2 + a;
      p.disc(c, u + std::cos(b) * 0.035f, v + std::sin(b) * 0.035f, 0.045f);
    }
  }
  c.apply_colour(hex(0xD0242E));
  for (int i = 0; i < 14; ++i) {
    const float a = 2 * pi * static_cast<float>(i) / 14.0f;
    p.disc(c, cu + std::cos(a) * r, cv + std::sin(a) * r, 0.022f);
  }
  c.apply_colour(hex(0x1A1A1A));
  // The rosemary and its ribbon.
  for (int k = 0; k < 3; ++k) {
    const float a = -0.4f + 0.4f * static_cast<float>(k);
    const point tip{cu + std::sin(a) * 0.3f, cv - r - 0.08f - std::cos(a) * 0.06f};
    p.stroke(c, {{cu, cv - r + 0.02f}, tip}, 0.01f);
    for (int i = 1; i < 8; ++i) {
      const float t = static_cast<float>(i) / 8.0f;
      const point q{cu + (tip.x - cu) * t, cv - r + 0.02f + (tip.y - cv + r - 0.02f) * t};
      p.ellipse(c, q.x - 0.02f, q.y + 0.01f, 0.025f, 0.007f, 0.6f);
      p.ellipse(c, q.x + 0.02f, q.y + 0.01f, 0.025f, 0.007f, -0.6f);
    }
  }
  c.apply_colour(hex(0x5A7A5A));
  p.poly(c, {{-0.05f, cv - r - 0.02f},
             {0.05f, cv - r - 0.02f},
             {0.08f, cv - r - 0.16f},
             {0.0f, cv - r - 0.06f},
             {-0.08f, cv - r - 0.16f}});
  c.apply_colour(hex(0x2E3E6A));
}

void slouch_hat(raster& c, const pen& p, dice&) {
  // The army's slouch hat: khaki felt, the left side of the brim turned up and pinned with the
  // rising sun badge, the puggaree round the crown.
  shadow(c, p, 0.65f, 0.28f);
  const rgb felt = hex(0x8A7A52), dark = hex(0x5A4E34);
  p.poly(c, smooth_closed(
                {{-0.7f, 0.12f}, {0.0f, 0.04f}, {0.7f, 0.1f}, {0.4f, 0.2f}, {-0.2f, 0.22f}}, 5));
  c.apply_paint(p.down(0.22f, felt, 0.04f, dark));
  p.poly(c, smooth_closed({{-0.34f, 0.18f},
                           {0.36f, 0.18f},
                           {0.32f, 0.5f},
                           {0.14f, 0.6f},
                           {0.0f, 0.54f},
                           {-0.16f, 0.6f},
                           {-0.32f, 0.5f}},
                          5));
  c.apply_paint(p.across(-0.36f, 0.36f, {{0, dark}, {0.4f, mix(felt, white, 0.1f)}, {1, dark}}));
  for (int k = 0; k < 4; ++k) {
    const float v = 0.2f + 0.03f * static_cast<float>(k);
    p.rect(c, -0.34f, v, 0.36f, v + 0.022f);
  }
  c.apply_colour(hex(0x6A5A3A));
  // The upturned side of the brim and its badge.
  p.poly(c,
         smooth_closed(
             {{-0.36f, 0.18f}, {-0.6f, 0.2f}, {-0.66f, 0.5f}, {-0.5f, 0.62f}, {-0.36f, 0.5f}}, 5));
  c.apply_paint(p.down(0.62f, mix(felt, white, 0.08f), 0.18f, dark));
  const point badge = p.at(-0.5f, 0.36f);
  c.add_polygon(raster::star_points(badge.x, badge.y, p.len(0.07f), p.len(0.035f), 11, -pi / 2));
  c.apply_colour(hex(0xC8A040));
  p.disc(c, -0.5f, 0.36f, 0.03f);
  c.apply_colour(hex(0xE8C860));
}

void lighthouse(raster& c, const pen& p, dice& d) {
  // The island's lighthouse: a tapering tower of pale limestone on the highest hill, its black
  // lantern room with the gallery round it, and low heath on the slopes.
  p.poly(c, smooth_closed({{-1.3f, 0.0f},
                           {-0.9f, 0.12f},
                           {-0.3f, 0.26f},
                           {0.3f, 0.26f},
                           {0.9f, 0.1f},
                           {1.3f, 0.0f}},
                          6));
  c.apply_paint(p.down(0.26f, hex(0x8A9A5A), 0.0f, hex(0x6A7A42)));
  for (int i = 0; i < 60; ++i) {
    const float u = d.roll(-1.2f, 1.2f);
    const float top = 0.26f * (1 - std::pow(std::abs(u) / 1.3f, 2.0f));
    p.disc(c, u, d.roll(0.02f, top), d.roll(0.02f, 0.05f));
  }
  c.apply_colour(hex(0x5A6A38), 0.7f);
  for (int i = 0; i < 20; ++i) p.disc(c, d.roll(-1.0f, 1.0f), d.roll(0.03f, 0.15f), 0.015f);
  c.apply_colour(hex(0xE8D8A0), 0.7f);
  // The tower, lit from the left.
  p.poly(c, {{-0.11f, 0.24f}, {0.11f, 0.24f}, {0.075f, 0.8f}, {-0.075f, 0.8f}});
  c.apply_paint(
      p.across(-0.11f, 0.11f, {{0, hex(0xFAF6EC)}, {0.6f, hex(0xE8E0CC)}, {1, hex(0xC8BEA6)}}));
  for (const float v : {0.42f, 0.6f}) p.rect(c, -0.015f, v, 0.015f, v + 0.05f);
  p.rect(c, -0.03f, 0.24f, 0.03f, 0.32f);
  c.apply_colour(hex(0x4A4A50));
  // Gallery, lantern and dome.
  p.rect(c, -0.11f, 0.8f, 0.11f, 0.83f);
  c.apply_colour(hex(0x2A2A30));
  p.rect(c, -0.06f, 0.83f, 0.06f, 0.92f);
  c.apply_colour(hex(0xF8E8A0));
  p.glow(c, 0, 0.875f, 0.18f, 0.12f, hex(0xFFF4C0), 0.45f);
  for (const float u : {-0.06f, -0.02f, 0.02f, 0.06f})
    p.rect(c, u - 0.006f, 0.83f, u + 0.006f, 0.92f);
  c.add_polygon(p.map(arc(0, 0.92f, 0.07f, 0.06f, 0, pi, 12)));
  p.rect(c, -0.005f, 0.96f, 0.005f, 1.0f);
  c.apply_colour(hex(0x1E1E24));
}

void goldfields_stockade(raster& c, const pen& p, dice& d) {
  // A rough stockade of split slabs, pointed at the top, round a camp of miners' canvas tents
  // and a windlass over a shaft.
  shadow(c, p, 1.5f, 0.2f);
  // Tents behind the fence.
  for (const auto& t : std::array<std::array<float, 3>, 4>{{{-0.9f, 0.62f, 0.3f},
                                                            {-0.2f, 0.7f, 0.36f},
                                                            {0.55f, 0.6f, 0.3f},
                                                            {1.1f, 0.55f, 0.26f}}}) {
    const float u = t[0], h = t[1], w = t[2];
    p.poly(c, {{u - w, 0.2f}, {u + w, 0.2f}, {u + w * 0.6f, h}, {u - w * 0.6f, h}});
    c.apply_paint(p.down(h, hex(0xF2EAD4), 0.2f, hex(0xC8BA98)));
    p.poly(c, {{u - w * 0.6f, h}, {u + w * 0.6f, h}, {u, h + w * 0.35f}});
    c.apply_colour(hex(0xE2D6B8));
    p.poly(c, {{u - 0.05f, 0.2f}, {u + 0.05f, 0.2f}, {u, h - 0.05f}});
    c.apply_colour(hex(0x5A4A36));
  }
  // The windlass.
  p.stroke(c, {{0.2f, 0.2f}, {0.28f, 0.62f}}, 0.025f);
  p.stroke(c, {{0.44f, 0.2f}, {0.36f, 0.62f}}, 0.025f);
  p.stroke(c, {{0.26f, 0.58f}, {0.38f, 0.58f}}, 0.03f);
  c.apply_colour(hex(0x6A4A2A));
  // The slab fence, uneven, with a few props.
  for (int k = 0; k < 40; ++k) {
    const float u = -1.5f + 0.075f * static_cast<float>(k);
    const float top = 0.34f + d.roll(-0.04f, 0.04f);
    p.poly(c, {{u - 0.032f, 0.0f},
               {u + 0.032f, 0.0f},
               {u + 0.032f, top},
               {u, top + 0.05f},
               {u - 0.032f, top}});
  }
  c.apply_paint(p.down(0.4f, hex(0xA8825A), 0.0f, hex(0x6A4A2E)));
  for (int k = 0; k < 40; ++k) {
    const float u = -1.5f + 0.075f * static_cast<float>(k);
    p.rect(c, u + 0.026f, 0.0f, u + 0.036f, 0.33f);
  }
  c.apply_colour(hex(0x4A3220), 0.6f);
  p.rect(c, -1.52f, 0.22f, 1.5f, 0.25f);
  c.apply_colour(hex(0x5A3E26));
}

void eureka_flag(raster& c, const pen& p, dice&) {
  // The miners' flag on its tall pole: a white cross on deep blue with a white star at its centre
  // and one at each arm's end.
  p.stroke(c, {{0, 0}, {0, 1.0f}}, 0.018f, 0.012f);
  c.apply_colour(hex(0x5A4030));
  std::vector<point> cloth;
  for (int i = 0; i <= 16; ++i) {
    const float t = static_cast<float>(i) / 16.0f;
    cloth.push_back({0.01f + 0.62f * t, 0.98f - 0.03f * std::sin(t * 5.0f) * t});
  }
  for (int i = 16; i >= 0; --i) {
    const float t = static_cast<float>(i) / 16.0f;
    cloth.push_back({0.01f + 0.62f * t, 0.58f - 0.03f * std::sin(t * 5.0f + 0.3f) * t});
  }
  p.poly(c, cloth);
  c.apply_colour(hex(0x1E3A8A));
  p.rect(c, 0.01f, 0.765f, 0.63f, 0.795f);
  p.rect(c, 0.305f, 0.58f, 0.335f, 0.98f);
  c.apply_colour(white);
  for (const point& s : std::array<point, 5>{
           {{0.32f, 0.78f}, {0.32f, 0.92f}, {0.32f, 0.64f}, {0.14f, 0.78f}, {0.5f, 0.78f}}}) {
    const point q = p.at(s.x, s.y);
    c.add_polygon(raster::star_points(q.x, q.y, p.len(0.055f), p.len(0.024f), 8, -pi / 2));
  }
  c.apply_colour(white);
}

void easel(raster& c, const pen& p, dice& d) {
  // A wooden easel with a landscape on it, the red ranges and a white-trunked gum painted in
  // washes of colour, a brush resting on the ledge.
  shadow(c, p, 0.5f, 0.22f);
  p.stroke(c, {{-0.34f, 0.0f}, {-0.02f, 1.0f}}, 0.03f);
  p.stroke(c, {{0.34f, 0.0f}, {0.02f, 1.0f}}, 0.03f);
  p.stroke(c, {{0.0f, 0.1f}, {0.0f, 0.96f}}, 0.025f);
  c.apply_colour(hex(0x8A6036));
  // The painting.
  p.rect(c, -0.42f, 0.36f, 0.42f, 0.9f);
  c.apply_colour(hex(0xF6F0E2));
  p.rect(c, -0.39f, 0.39f, 0.39f, 0.87f);
  c.apply_paint(p.down(0.87f, hex(0xA8CCE8), 0.6f, hex(0xF2E2C8)));
  std::vector<point> ranges = {{-0.39f, 0.52f}};
  for (int i = 0; i <= 24; ++i) {
    const float u = -0.39f + 0.78f * static_cast<float>(i) / 24.0f;
    ranges.push_back({u, 0.64f + 0.05f * std::sin(u * 9 + 1) + 0.025f * std::sin(u * 23)});
  }
  ranges.push_back({0.39f, 0.52f});
  p.poly(c, ranges);
  c.apply_paint(p.down(0.72f, hex(0xD87850), 0.52f, hex(0xA8503A)));
  p.rect(c, -0.39f, 0.39f, 0.39f, 0.53f);
  c.apply_paint(p.down(0.53f, hex(0xE2C080), 0.39f, hex(0xC89858)));
  p.stroke(c, {{0.18f, 0.4f}, {0.2f, 0.6f}, {0.14f, 0.72f}}, 0.018f, 0.008f);
  p.stroke(c, {{0.2f, 0.58f}, {0.28f, 0.7f}}, 0.01f, 0.005f);
  c.apply_colour(hex(0xF8F6F0));
  for (int i = 0; i < 14; ++i)
    p.disc(c, 0.18f + d.roll(-0.1f, 0.1f), 0.74f + d.roll(-0.03f, 0.04f), 0.03f);
  c.apply_colour(hex(0x6A9A4A), 0.7f);
  // The ledge and the brush.
  p.rect(c, -0.44f, 0.33f, 0.44f, 0.37f);
  c.apply_colour(hex(0x6A4428));
  p.stroke(c, {{-0.36f, 0.39f}, {0.0f, 0.41f}}, 0.016f, 0.012f);
  c.apply_colour(hex(0xB83A2A));
  p.stroke(c, {{0.0f, 0.41f}, {0.06f, 0.41f}}, 0.018f);
  c.apply_colour(hex(0xB8BEC6));
  p.stroke(c, {{0.06f, 0.41f}, {0.14f, 0.415f}}, 0.02f, 0.004f);
  c.apply_colour(hex(0x4A3A2A));
}

}  // namespace pictures::art_b
