#include <array>
#include <cmath>

#include "tools/picture_maker/art_b_pieces.h"

namespace pictures::art_b {
namespace {

// A box seen a little from above and to its right: the front face from (u0, v0) to (u1, v1),
// the top and the right side going back `depth`.
void box(raster& c, const pen& p, float u0, float v0, float u1, float v1, float depth, rgb front,
         rgb top, rgb side) {
  const float du = depth * 0.6f, dv = depth * 0.45f;
  p.poly(c, {{u1, v0}, {u1 + du, v0 + dv}, {u1 + du, v1 + dv}, {u1, v1}});
  c.apply_colour(side);
  p.poly(c, {{u0, v1}, {u1, v1}, {u1 + du, v1 + dv}, {u0 + du, v1 + dv}});
  c.apply_colour(top);
  p.rect(c, u0, v0, u1, v1);
  c.apply_colour(front);
}

// Lines of small print on a paper, as grey bars.
void print_lines(raster& c, const pen& p, float u0, float u1, float v_top, float v_bottom, int n,
                 dice& d) {
  for (int k = 0; k < n; ++k) {
    const float v = v_top - (v_top - v_bottom) * static_cast<float>(k) / static_cast<float>(n - 1);
    p.rect(c, u0, v - 0.008f, u0 + (u1 - u0) * d.roll(0.55f, 1.0f), v + 0.008f);
  }
  c.apply_colour(hex(0x5A5E6A), 0.55f);
}

void pencil(raster& c, const pen& p, point from, point to, float w) {
  // A yellow pencil: painted shaft, bare wood cone, graphite tip.
  const point cone{from.x + (to.x - from.x) * 0.86f, from.y + (to.y - from.y) * 0.86f};
  p.stroke(c, {from, cone}, w);
  c.apply_colour(hex(0xE8B830));
  p.stroke(c, {from, cone}, w * 0.3f);
  c.apply_colour(hex(0xF6D868), 0.7f);
  p.stroke(c, {cone, to}, w, w * 0.25f);
  c.apply_colour(hex(0xE8C898));
  const point lead{from.x + (to.x - from.x) * 0.95f, from.y + (to.y - from.y) * 0.95f};
  p.stroke(c, {lead, to}, w * 0.4f, w * 0.15f);
  c.apply_colour(hex(0x3A3A40));
  const point end{from.x + (to.x - from.x) * 0.06f, from.y + (to.y - from.y) * 0.06f};
  p.stroke(c, {from, end}, w * 1.05f);
  c.apply_colour(hex(0xE88A9A));
}

}  // namespace

void voting_booths(raster& c, const pen& p, dice&) {
  // A row of cardboard voting screens on their thin legs, each a back panel with its two wings,
  // a shelf to write on and a pencil hanging on its string; someone votes at the middle one.
  shadow(c, p, 1.1f, 0.2f);
  for (int k = 0; k < 3; ++k) {
    const float mid = -0.68f + 0.68f * static_cast<float>(k);
    const float u0 = mid - 0.26f, u1 = mid + 0.26f;
    for (const float u : {u0 + 0.03f, u1 - 0.03f}) p.rect(c, u - 0.01f, 0, u + 0.01f, 0.5f);
    c.apply_colour(hex(0x6A6E78));
    if (k == 1) {
      // The voter's legs and shoes behind the screen.
      for (const float u : {mid - 0.06f, mid + 0.06f}) {
        p.rect(c, u - 0.035f, 0.03f, u + 0.035f, 0.5f);
      }
      c.apply_colour(hex(0x3A4660));
      for (const float u : {mid - 0.06f, mid + 0.06f})
        p.ellipse(c, u + 0.01f, 0.025f, 0.05f, 0.022f);
      c.apply_colour(hex(0x2A2420));
    }
    // The wings angle out toward us.
    p.poly(c, {{u0, 0.5f}, {u0 - 0.1f, 0.44f}, {u0 - 0.1f, 0.96f}, {u0, 1.0f}});
    p.poly(c, {{u1, 0.5f}, {u1 + 0.1f, 0.44f}, {u1 + 0.1f, 0.96f}, {u1, 1.0f}});
    c.apply_colour(hex(0xD8DCE2));
    p.rect(c, u0, 0.5f, u1, 1.0f);
    c.apply_paint(p.down(1.0f, hex(0xFAFAFA), 0.5f, hex(0xE6E8EC)));
    p.rect(c, u0, 0.86f, u1, 0.92f);
    p.poly(c, {{u0 - 0.1f, 0.82f}, {u0, 0.86f}, {u0, 0.92f}, {u0 - 0.1f, 0.88f}});
    p.poly(c, {{u1 + 0.1f, 0.82f}, {u1, 0.86f}, {u1, 0.92f}, {u1 + 0.1f, 0.88f}});
    c.apply_colour(hex(0x6A4A9A));
    // The pencil dangling on its string over the front.
    p.stroke(c, {{u1 - 0.06f, 0.88f}, {u1 - 0.05f, 0.7f}}, 0.004f);
    c.apply_colour(hex(0x6A6E78));
    pencil(c, p, {u1 - 0.05f, 0.7f}, {u1 - 0.04f, 0.56f}, 0.018f);
  }
}

namespace {

// A ballot box with a folded vote half way into the slot in its lid: today's white box with its
// purple band, or the colonial one of polished timber with brass corners and a lock.
void any_ballot_box(raster& c, const pen& p, bool timber) {
  shadow(c, p, 0.5f, 0.25f, 0.05f);
  if (timber) {
    box(c, p, -0.4f, 0, 0.3f, 0.5f, 0.3f, hex(0x8A5230), hex(0xA8683E), hex(0x5E3420));
    for (float v = 0.08f; v < 0.48f; v += 0.09f) p.rect(c, -0.4f, v, 0.3f, v + 0.006f);
    c.apply_colour(hex(0x6A3A20), 0.5f);
    for (const float u : {-0.4f, 0.3f}) {
      p.rect(c, u - 0.01f, 0.0f, u + 0.03f * (u < 0 ? 1.0f : -1.0f) + 0.01f, 0.5f);
    }
    p.rect(c, -0.08f, 0.3f, 0.0f, 0.4f);
    c.apply_colour(hex(0xD8B050));
    p.disc(c, -0.04f, 0.36f, 0.012f);
    p.rect(c, -0.045f, 0.32f, -0.035f, 0.355f);
    c.apply_colour(hex(0x3A2414));
  } else {
    box(c, p, -0.4f, 0, 0.3f, 0.5f, 0.3f, hex(0xF2F2F0), hex(0xFAFAF8), hex(0xC8CAD0));
    p.rect(c, -0.4f, 0.34f, 0.3f, 0.42f);
    p.poly(c, {{0.3f, 0.34f}, {0.48f, 0.475f}, {0.48f, 0.555f}, {0.3f, 0.42f}});
    c.apply_colour(hex(0x6A4A9A));
    p.rect(c, -0.4f, 0.47f, 0.3f, 0.5f);
    c.apply_colour(hex(0xD8DAE0));
  }
  // The slot, and the folded paper going in.
  p.poly(c, {{-0.12f, 0.555f}, {0.12f, 0.555f}, {0.16f, 0.585f}, {-0.08f, 0.585f}});
  c.apply_colour(hex(0x2A2A34));
  p.poly(c, {{-0.1f, 0.57f}, {0.12f, 0.57f}, {0.2f, 0.92f}, {-0.02f, 0.96f}});
  c.apply_paint(p.down(0.96f, white, 0.57f, hex(0xE2E2DC)));
  p.stroke(c, {{0.01f, 0.57f}, {0.09f, 0.94f}}, 0.006f);
  c.apply_colour(hex(0xB8B8B0));
}

}  // namespace

void ballot_box(raster& c, const pen& p, dice&) {
  any_ballot_box(c, p, false);
}

void timber_ballot_box(raster& c, const pen& p, dice&) {
  any_ballot_box(c, p, true);
}

void ballot_paper(raster& c, const pen& p, dice& d) {
  // A voting paper flat on the table: its heading, lines of print and a square to write in, and
  // the pencil lying across it.
  shadow(c, p, 0.6f, 0.2f);
  p.poly(c, {{-0.55f, 0.02f}, {0.5f, 0.0f}, {0.58f, 0.98f}, {-0.48f, 1.0f}});
  c.apply_paint(p.down(1.0f, hex(0xFBF8F0), 0.0f, hex(0xE8E2D4)));
  p.rect(c, -0.36f, 0.86f, 0.36f, 0.9f);
  c.apply_colour(hex(0x3A3E4A), 0.7f);
  print_lines(c, p, -0.4f, 0.42f, 0.76f, 0.42f, 7, d);
  p.stroke(c, {{0.02f, 0.12f}, {0.26f, 0.12f}, {0.26f, 0.32f}, {0.02f, 0.32f}, {0.02f, 0.12f}},
           0.014f);
  c.apply_colour(hex(0x2A2E38));
  p.stroke(c, {{0.06f, 0.2f}, {0.1f, 0.26f}, {0.14f, 0.17f}, {0.2f, 0.27f}, {0.22f, 0.2f}}, 0.012f);
  c.apply_colour(hex(0x4A4E5A), 0.8f);
  pencil(c, p, {-0.5f, 0.1f}, {-0.08f, 0.3f}, 0.045f);
}

void folded_ballot(raster& c, const pen& p, dice&) {
  // A voting paper folded in half so that no one sees the vote, blank but for the official's
  // initials on its back, and the pencil beside it.
  shadow(c, p, 0.6f, 0.22f);
  p.poly(c, {{-0.5f, 0.04f}, {0.4f, 0.0f}, {0.5f, 0.42f}, {-0.4f, 0.46f}});
  c.apply_paint(p.down(0.46f, hex(0xEAE4D6), 0.0f, hex(0xD8D0BE)));
  p.poly(c, {{-0.4f, 0.46f}, {0.5f, 0.42f}, {0.4f, 0.86f}, {-0.48f, 0.9f}});
  c.apply_paint(p.down(0.9f, hex(0xFDFBF4), 0.42f, hex(0xEEE8DA)));
  p.stroke(c, {{0.14f, 0.6f}, {0.18f, 0.7f}, {0.21f, 0.62f}, {0.25f, 0.7f}, {0.3f, 0.64f}}, 0.01f);
  c.apply_colour(hex(0x3A3E6A), 0.8f);
  p.stroke(c, {{-0.4f, 0.46f}, {0.5f, 0.42f}}, 0.012f);
  c.apply_colour(hex(0xC8C0AE));
  pencil(c, p, {0.1f, 0.08f}, {0.66f, 0.3f}, 0.05f);
}

void hourglass(raster& c, const pen& p, dice&) {
  // An hourglass in its turned wooden frame, the sand running down.
  shadow(c, p, 0.32f, 0.28f);
  const rgb wood = hex(0x8A5A30), wood_dark = hex(0x5A3A1E);
  for (const float v : {0.0f, 0.92f}) {
    p.ellipse(c, 0, v + 0.04f, 0.3f, 0.045f);
    p.rect(c, -0.3f, v, 0.3f, v + 0.04f);
    c.apply_colour(wood_dark);
    p.ellipse(c, 0, v + 0.08f, 0.3f, 0.04f);
    c.apply_colour(wood);
  }
  std::vector<point> glass;
  for (int i = 0; i <= 20; ++i) {
    const float t = static_cast<float>(i) / 20.0f;
    const float v = 0.1f + 0.82f * t;
    const float k = std::abs(2 * t - 1);
    glass.push_back({0.035f + 0.18f * std::pow(k, 0.6f) * (1 - 0.4f * std::pow(k, 6.0f)), v});
  }
  std::vector<point> outline = glass;
  for (auto it = glass.rbegin(); it != glass.rend(); ++it) outline.push_back({-it->x, it->y});
  p.poly(c, outline);
  c.apply_colour(hex(0xDDEEF4), 0.55f);
  // Sand: a heap below, what is left above, and the thread between.
  p.poly(c, {{-0.19f, 0.12f}, {0.19f, 0.12f}, {0.12f, 0.22f}, {0.0f, 0.3f}, {-0.12f, 0.22f}});
  p.poly(c, {{-0.11f, 0.66f}, {0.11f, 0.66f}, {0.04f, 0.53f}, {-0.04f, 0.53f}});
  p.rect(c, -0.006f, 0.28f, 0.006f, 0.54f);
  c.apply_paint(p.down(0.7f, hex(0xF2D08A), 0.1f, hex(0xD8A85A)));
  p.stroke(c, {{-0.12f, 0.8f}, {-0.1f, 0.62f}}, 0.02f);
  c.apply_colour(white, 0.6f);
  for (const float u : {-0.26f, 0.26f}) p.rect(c, u - 0.022f, 0.08f, u + 0.022f, 0.92f);
  c.apply_paint(p.across(-0.3f, 0.3f, {{0, wood_dark}, {0.3f, wood}, {1, wood_dark}}));
}

void parliament_front(raster& c, const pen& p, dice&) {
  // The front of the parliament building in the capital: the white colonnade of its entrance
  // under the coat of arms, the long curved walls either side with the lawns running up over the
  // roof, and the four-legged flag mast above.
  const rgb stone = hex(0xEFE8DA), shade = hex(0xC8BEA8);
  // Lawns over the roof, rising to the middle.
  p.poly(c, smooth_closed({{-2.2f, 0.0f},
                           {-2.2f, 0.2f},
                           {-1.2f, 0.42f},
                           {-0.4f, 0.55f},
                           {0.4f, 0.55f},
                           {1.2f, 0.42f},
                           {2.2f, 0.2f},
                           {2.2f, 0.0f}},
                          6));
  c.apply_paint(p.down(0.55f, hex(0x8ABE6E), 0.0f, hex(0x5E9650)));
  // The mast's four legs and the flag.
  p.poly(c, {{-0.46f, 0.5f}, {-0.02f, 0.98f}, {0.02f, 0.98f}, {-0.38f, 0.5f}});
  p.poly(c, {{0.46f, 0.5f}, {0.02f, 0.98f}, {-0.02f, 0.98f}, {0.38f, 0.5f}});
  c.apply_colour(hex(0x9AA2AE));
  p.rect(c, -0.006f, 0.94f, 0.006f, 1.06f);
  c.apply_colour(hex(0x6A7280));
  p.rect(c, 0.006f, 0.96f, 0.16f, 1.05f);
  c.apply_colour(hex(0x203A7A));
  p.rect(c, 0.006f, 1.02f, 0.07f, 1.03f);
  p.rect(c, 0.033f, 0.99f, 0.043f, 1.05f);
  c.apply_colour(white);
  p.rect(c, 0.006f, 1.022f, 0.07f, 1.028f);
  p.rect(c, 0.035f, 0.99f, 0.041f, 1.05f);
  c.apply_colour(hex(0xC8202E));
  const point star = p.at(0.12f, 0.99f);
  c.add_polygon(raster::star_points(star.x, star.y, p.len(0.016f), p.len(0.007f), 7, -pi / 2));
  c.apply_colour(white);
  // The long walls, curving back at both ends.
  for (const float side : {-1.0f, 1.0f}) {
    p.poly(c, {{side * 0.42f, 0.0f},
               {side * 2.1f, 0.0f},
               {side * 2.1f, 0.16f},
               {side * 1.3f, 0.3f},
               {side * 0.42f, 0.36f}});
  }
  c.apply_paint(p.down(0.36f, stone, 0.0f, shade));
  for (const float side : {-1.0f, 1.0f}) {
    for (float u = 0.5f; u < 2.05f; u += 0.12f) {
      const float top = 0.36f - (u - 0.42f) * 0.12f;
      p.rect(c, side * u - 0.02f, 0.04f, side * u + 0.02f, top - 0.06f);
    }
  }
  c.apply_colour(hex(0xA89C84), 0.55f);
  // The colonnade: two rows of slender square columns before the dark glass of the entrance.
  p.rect(c, -0.42f, 0.0f, 0.42f, 0.4f);
  c.apply_colour(hex(0x3A3E48));
  p.rect(c, -0.46f, 0.36f, 0.46f, 0.44f);
  c.apply_paint(p.down(0.44f, white, 0.36f, hex(0xE2DCD0)));
  for (int k = 0; k < 9; ++k) {
    const float u = -0.38f + 0.095f * static_cast<float>(k);
    p.rect(c, u - 0.018f, 0.0f, u + 0.018f, 0.36f);
  }
  c.apply_paint(p.across(-0.42f, 0.42f, {{0, hex(0xFAF8F2)}, {1, hex(0xDCD4C4)}}));
  p.rect(c, -0.42f, 0.17f, 0.42f, 0.19f);
  c.apply_colour(white, 0.8f);
  // The coat of arms over the entrance, simply: a gold shield between its two supporters.
  p.poly(c, {{-0.06f, 0.5f}, {0.06f, 0.5f}, {0.06f, 0.44f}, {0.0f, 0.41f}, {-0.06f, 0.44f}});
  p.ellipse(c, -0.1f, 0.46f, 0.025f, 0.045f);
  p.ellipse(c, 0.1f, 0.46f, 0.025f, 0.045f);
  c.apply_colour(hex(0xC9A227));
  // The forecourt before it.
  p.rect(c, -2.2f, -0.06f, 2.2f, 0.0f);
  c.apply_colour(hex(0xD8CCB4));
}

void crown(raster& c, const pen& p, dice&) {
  // A royal crown on its red cushion: the jewelled band, the arches rising to the orb and cross,
  // the crimson cap inside.
  shadow(c, p, 0.55f, 0.28f);
  p.poly(c, smooth_closed({{-0.55f, 0.08f},
                           {0.0f, 0.02f},
                           {0.55f, 0.08f},
                           {0.6f, 0.24f},
                           {0.0f, 0.3f},
                           {-0.6f, 0.24f}},
                          6));
  c.apply_paint(p.down(0.3f, hex(0xC8343A), 0.02f, hex(0x7A1A20)));
  for (const float u : {-0.56f, 0.56f}) {
    p.stroke(c, {{u, 0.1f}, {u * 1.04f, 0.04f}}, 0.018f);
    p.disc(c, u * 1.04f, 0.035f, 0.026f);
  }
  c.apply_colour(hex(0xE2B84A));
  // The velvet cap and the ermine.
  p.poly(c,
         smooth_closed(
             {{-0.3f, 0.36f}, {-0.28f, 0.66f}, {0.0f, 0.76f}, {0.28f, 0.66f}, {0.3f, 0.36f}}, 5));
  c.apply_paint(p.down(0.76f, hex(0xB0283A), 0.36f, hex(0x6A1422)));
  p.rect(c, -0.34f, 0.26f, 0.34f, 0.36f);
  c.apply_colour(hex(0xF4F0E8));
  for (float u = -0.3f; u < 0.32f; u += 0.1f) p.rect(c, u, 0.29f, u + 0.02f, 0.33f);
  c.apply_colour(hex(0x1A1A1A));
  // The gold band with its jewels, crosses and arches.
  p.rect(c, -0.33f, 0.34f, 0.33f, 0.46f);
  c.apply_paint(p.down(0.46f, hex(0xF2D068), 0.34f, hex(0xB8862A)));
  for (int k = 0; k < 5; ++k) {
    const float u = -0.24f + 0.12f * static_cast<float>(k);
    p.disc(c, u, 0.4f, 0.028f);
    c.apply_colour(k % 2 ? hex(0x2E8A4A) : hex(0xC82A3A));
  }
  for (const float side : {-1.0f, 1.0f}) {
    p.stroke(c, {{side * 0.31f, 0.46f}, {side * 0.3f, 0.66f}, {side * 0.14f, 0.8f}, {0.0f, 0.8f}},
             0.045f, 0.03f);
    p.stroke(c, {{side * 0.1f, 0.46f}, {side * 0.1f, 0.68f}, {side * 0.03f, 0.8f}}, 0.035f, 0.025f);
  }
  c.apply_colour(hex(0xE2B84A));
  for (const float u : {-0.31f, 0.0f, 0.31f}) {
    p.poly(c, {{u, 0.46f}, {u + 0.045f, 0.52f}, {u, 0.58f}, {u - 0.045f, 0.52f}});
  }
  p.disc(c, 0.0f, 0.85f, 0.06f);
  p.rect(c, -0.014f, 0.88f, 0.014f, 1.0f);
  p.rect(c, -0.045f, 0.935f, 0.045f, 0.962f);
  c.apply_paint(p.down(1.0f, hex(0xF6DA7A), 0.79f, hex(0xB8862A)));
  for (const float u : {-0.2f, 0.05f, 0.22f}) p.disc(c, u, 0.445f, 0.012f);
  c.apply_colour(white, 0.9f);
}

void petition_roll(raster& c, const pen& p, dice& d) {
  // The great petition: sheet after sheet of signatures pasted into one long roll, partly
  // unrolled across the floor.
  shadow(c, p, 0.9f, 0.22f);
  p.poly(c, {{-0.5f, 0.02f}, {0.9f, 0.0f}, {0.86f, 0.22f}, {-0.5f, 0.3f}});
  c.apply_paint(p.down(0.3f, hex(0xF6EEDA), 0.0f, hex(0xE2D6BC)));
  for (int k = 0; k < 6; ++k) {
    const float u = -0.4f + 0.22f * static_cast<float>(k);
    for (int r = 0; r < 4; ++r) {
      const float v = 0.05f + 0.05f * static_cast<float>(r) + (0.9f - u) * 0.0f;
      p.stroke(c,
               {{u, v},
                {u + 0.04f, v + d.roll(0.01f, 0.025f)},
                {u + 0.08f, v - 0.005f},
                {u + 0.14f, v + d.roll(0.0f, 0.02f)}},
               0.007f);
    }
  }
  c.apply_colour(hex(0x3A3A5A), 0.65f);
  for (int k = 1; k < 6; ++k) {
    const float u = -0.48f + 0.24f * static_cast<float>(k);
    p.stroke(c, {{u, 0.01f}, {u, 0.28f - (u + 0.5f) * 0.055f}}, 0.005f);
  }
  c.apply_colour(hex(0xC8B898));
  // The roll itself, thick with what is still wound on it.
  p.ellipse(c, -0.55f, 0.28f, 0.1f, 0.28f);
  p.rect(c, -0.55f, 0.0f, -0.45f, 0.56f);
  c.apply_paint(
      p.across(-0.65f, -0.4f, {{0, hex(0xC8B898)}, {0.5f, hex(0xF6EEDA)}, {1, hex(0xD8CAA8)}}));
  p.ellipse(c, -0.45f, 0.28f, 0.1f, 0.28f);
  c.apply_colour(hex(0xF2E8D0));
  for (const float r : {0.22f, 0.15f, 0.08f}) {
    c.add_stroke(p.map(arc(-0.45f, 0.28f, r * 0.36f, r, 0, 2 * pi, 32)), p.len(0.006f));
  }
  c.apply_colour(hex(0xB8A888), 0.8f);
  p.stroke(c, {{-0.5f, 0.3f}, {-0.5f, 0.26f}}, 0.02f);
  p.ellipse(c, -0.45f, 0.28f, 0.03f, 0.08f);
  c.apply_colour(hex(0x8A3A3A));
}

void suffragists(raster& c, const pen& p, dice&) {
  // Two women of the 1890s in long skirts, high collars, puffed sleeves and hats, one holding
  // up a sheet of the petition, the other its roll under her arm.
  shadow(c, p, 0.55f, 0.25f);
  struct woman {
    float u;
    rgb dress, blouse, hat, band;
    bool holds_up;
  };
  const std::array<woman, 2> women = {
      {{-0.22f, hex(0x3A3A5A), hex(0xF2EEE6), hex(0x2A2A3A), hex(0x8A3A5A), false},
       {0.24f, hex(0x5A2E3A), hex(0xE6DCC8), hex(0xD8C8A0), hex(0x2E4A6A), true}}};
  for (const woman& w : women) {
    const pen at = p.moved(w.u, 0);
    body b;
    b.head = {0.03f, 0.92f};
    b.neck = {0.0f, 0.82f};
    b.build = 0.8f;
    b.hip = {-0.02f, 0.52f};
    b.near_foot = {0.04f, 0.02f};
    b.far_foot = {-0.04f, 0.02f};
    b.near_knee = {0.02f, 0.28f};
    b.far_knee = {-0.02f, 0.28f};
    if (w.holds_up) {
      b.near_elbow = {0.12f, 0.68f};
      b.near_hand = {0.2f, 0.8f};
      b.far_elbow = {0.1f, 0.7f};
      b.far_hand = {0.18f, 0.82f};
    } else {
      b.near_elbow = {0.06f, 0.64f};
      b.near_hand = {0.14f, 0.6f};
      b.far_elbow = {-0.06f, 0.64f};
      b.far_hand = {0.02f, 0.58f};
    }
    b.head_r = 0.058f;
    outfit o;
    o.shirt = w.blouse;
    o.legs = w.dress;
    o.skirt = true;
    o.sleeves = 1;
    o.skin = hex(0xE8C0A0);
    o.hair = hex(0x5A3A24);
    o.shoes = hex(0x1E1A18);
    figure(c, at, b, o);
    // A waistband, a high collar and a flat hat with its band.
    at.rect(c, -0.08f, 0.5f, 0.07f, 0.55f);
    c.apply_colour(w.dress);
    at.rect(c, -0.025f, 0.85f, 0.035f, 0.885f);
    c.apply_colour(w.blouse);
    at.ellipse(c, 0.0f, 0.96f, 0.12f, 0.022f);
    at.rect(c, -0.06f, 0.96f, 0.06f, 1.0f);
    c.apply_colour(w.hat);
    at.rect(c, -0.06f, 0.965f, 0.06f, 0.98f);
    c.apply_colour(w.band);
    if (w.holds_up) {
      // The sheet of signatures held up.
      at.poly(c, {{0.14f, 0.78f}, {0.36f, 0.76f}, {0.38f, 1.02f}, {0.16f, 1.04f}});
      c.apply_colour(hex(0xFBF6EA));
      for (int k = 0; k < 6; ++k) {
        const float v = 0.8f + 0.035f * static_cast<float>(k);
        at.stroke(c, {{0.18f, v}, {0.24f, v + 0.01f}, {0.3f, v - 0.005f}, {0.34f, v + 0.005f}},
                  0.006f);
      }
      c.apply_colour(hex(0x3A3A5A), 0.7f);
    } else {
      at.ellipse(c, 0.1f, 0.6f, 0.045f, 0.05f);
      at.rect(c, 0.1f, 0.55f, 0.24f, 0.65f);
      c.apply_colour(hex(0xF2E8D0));
      at.ellipse(c, 0.24f, 0.6f, 0.045f, 0.05f);
      c.apply_colour(hex(0xE2D6BC));
    }
  }
}

}  // namespace pictures::art_b
