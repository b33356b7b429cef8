#include <array>
#include <cmath>

#include "tools/picture_maker/art_b_pieces.h"

namespace pictures::art_b {
namespace {

// A round plate seen from the front and a little above; the pen it gives back stands food on it.
pen plate(raster& c, const pen& p, float half) {
  // The front of its rim is the foot.
  const float mid = half * 0.28f;
  p.ellipse(c, 0.02f, mid - 0.01f, half * 1.01f, half * 0.27f);
  c.apply_colour(hex(0x3A2A20), 0.2f);
  p.ellipse(c, 0, mid, half, half * 0.28f);
  c.apply_colour(hex(0xF6F4F0));
  p.ellipse(c, 0, mid + 0.01f, half * 0.74f, half * 0.19f);
  c.apply_colour(hex(0xE6E2DA));
  return p.moved(0, mid * 0.6f);
}

// A stroke that is a little lighter along its top, for rounded things seen side on.
void rounded(raster& c, const pen& p, std::initializer_list<point> line, float w, rgb colour) {
  p.stroke(c, line, w);
  c.apply_colour(colour);
  std::vector<point> top;
  for (const point& q : line) top.push_back({q.x, q.y + w * 0.22f});
  p.stroke(c, top, w * 0.35f);
  c.apply_colour(mix(colour, white, 0.3f), 0.6f);
}

}  // namespace

void toast(raster& c, const pen& p, dice& d) {
  // A slice of toast on its plate, spread thinly with the dark, glossy yeast spread, and the
  // knife that spread it.
  const pen on = plate(c, p, 0.7f);
  // The slice lies flat on the plate, seen at a slant: drawn upright, then laid down.
  auto flat = [](std::vector<point> pts, float scale = 1) {
    for (point& q : pts) q = {q.x * scale, 0.02f + (q.y - 0.06f) * scale * 0.42f};
    return pts;
  };
  const std::vector<point> slice = {{-0.36f, 0.06f}, {0.36f, 0.06f},  {0.38f, 0.5f}, {0.44f, 0.62f},
                                    {0.36f, 0.76f},  {0.2f, 0.8f},    {0.0f, 0.78f}, {-0.2f, 0.8f},
                                    {-0.36f, 0.76f}, {-0.44f, 0.62f}, {-0.38f, 0.5f}};
  on.poly(c, flat(smooth_closed(slice, 5), 1.02f));
  on.ellipse(c, 0, 0.005f, 0.4f, 0.02f);
  c.apply_colour(hex(0x7A4418));
  on.poly(c, flat(smooth_closed(slice, 5)));
  c.apply_colour(hex(0x9A5A24));
  std::vector<point> inner = slice, spread = slice;
  for (point& q : inner) q = {q.x * 0.86f, 0.06f + (q.y - 0.06f) * 0.88f + 0.02f};
  for (point& q : spread) q = {q.x * 0.74f, 0.06f + (q.y - 0.06f) * 0.76f + 0.05f};
  on.poly(c, flat(smooth_closed(inner, 5)));
  c.apply_colour(hex(0xD8A058));
  // The spread, dark brown, glossy, in thin swirls that let the toast show through at the edges.
  on.poly(c, flat(smooth_closed(spread, 5)));
  c.apply_colour(hex(0x2A1408), 0.92f);
  for (int i = 0; i < 6; ++i) {
    const float v = 0.18f + 0.08f * static_cast<float>(i);
    on.stroke(c, flat({{-0.24f, v}, {-0.05f, v + 0.03f}, {0.2f, v - 0.01f}}), 0.008f);
  }
  c.apply_colour(hex(0x6A3A1A), 0.5f);
  for (int i = 0; i < 8; ++i) {
    const point q = flat({{d.roll(-0.22f, 0.22f), d.roll(0.2f, 0.6f)}})[0];
    on.ellipse(c, q.x, q.y, 0.014f, 0.007f);
  }
  c.apply_colour(hex(0xFFE8C8), 0.4f);
  // The knife lying across the plate's edge, a smear of spread on its blade.
  p.stroke(c, {{0.4f, 0.1f}, {0.86f, 0.22f}}, 0.04f);
  c.apply_colour(hex(0xE8E0D0));
  p.poly(c, smooth_closed({{0.06f, 0.04f}, {0.4f, 0.08f}, {0.41f, 0.13f}, {0.08f, 0.1f}}, 3));
  c.apply_paint(p.across(0.0f, 0.4f, {{0, hex(0xB8BEC6)}, {1, hex(0xE8ECF0)}}));
  p.stroke(c, {{0.12f, 0.07f}, {0.26f, 0.09f}}, 0.02f);
  c.apply_colour(hex(0x2A1408), 0.85f);
}

void spread_jar(raster& c, const pen& p, dice&) {
  // A squat glass jar of the dark spread: the near-black paste through the glass, the yellow lid,
  // the red and yellow label band (no words).
  shadow(c, p, 0.36f, 0.3f);
  p.poly(c, smooth_closed({{-0.3f, 0.02f},
                           {0.3f, 0.02f},
                           {0.33f, 0.12f},
                           {0.33f, 0.6f},
                           {0.28f, 0.68f},
                           {-0.28f, 0.68f},
                           {-0.33f, 0.6f},
                           {-0.33f, 0.12f}},
                          4));
  c.apply_paint(
      p.across(-0.33f, 0.33f, {{0, hex(0x1A0C06)}, {0.3f, hex(0x3A1E0E)}, {1, hex(0x120804)}}));
  p.rect(c, -0.33f, 0.2f, 0.33f, 0.5f);
  c.apply_paint(p.down(0.5f, hex(0xF2C230), 0.2f, hex(0xE0A820)));
  p.rect(c, -0.33f, 0.26f, 0.33f, 0.44f);
  c.apply_colour(hex(0xC8282E));
  p.ellipse(c, 0, 0.35f, 0.16f, 0.06f);
  c.apply_colour(hex(0xF2C230));
  p.rect(c, -0.1f, 0.34f, 0.1f, 0.36f);
  c.apply_colour(hex(0xC8282E));
  // Lid and the light on the glass.
  p.rect(c, -0.31f, 0.66f, 0.31f, 0.86f);
  p.ellipse(c, 0, 0.86f, 0.31f, 0.05f);
  c.apply_paint(
      p.across(-0.31f, 0.31f, {{0, hex(0xD8A818)}, {0.35f, hex(0xFAD850)}, {1, hex(0xC89810)}}));
  for (float v = 0.7f; v < 0.84f; v += 0.03f) p.rect(c, -0.31f, v, 0.31f, v + 0.008f);
  c.apply_colour(hex(0xB08010), 0.5f);
  p.stroke(c, {{-0.24f, 0.1f}, {-0.25f, 0.18f}}, 0.03f);
  p.stroke(c, {{-0.24f, 0.53f}, {-0.25f, 0.62f}}, 0.03f);
  c.apply_colour(white, 0.35f);
}

void choc_biscuits(raster& c, const pen& p, dice&) {
  // A plate of chocolate biscuits: two oblong malt biscuits round a cream filling, all coated in
  // chocolate; one bitten to show the layers.
  const pen on = plate(c, p, 0.95f);
  const rgb coat_top = hex(0x6A3A22), coat_side = hex(0x321A10);
  auto biscuit = [&](float u, float v, float w, float h, bool bitten) {
    const float depth = 0.12f;
    on.poly(c, {{u, v + h},
                {u + w, v + h},
                {u + w + depth * 0.8f, v + h + depth * 0.5f},
                {u + depth * 0.8f, v + h + depth * 0.5f}});
    c.apply_colour(coat_top);
    on.poly(c, {{u + w, v},
                {u + w + depth * 0.8f, v + depth * 0.5f},
                {u + w + depth * 0.8f, v + h + depth * 0.5f},
                {u + w, v + h}});
    c.apply_colour(coat_side);
    on.poly(c, rounded_rect(u, v, u + w, v + h, h * 0.3f));
    c.apply_paint(on.down(v + h, hex(0x5A3220), v, hex(0x3A1E12)));
    on.rect(c, u + 0.02f, v + h - 0.018f, u + w - 0.02f, v + h - 0.008f);
    c.apply_colour(hex(0x8A5A3A), 0.6f);
    // Ripples in the chocolate along the top.
    for (int k = 1; k < 6; ++k) {
      const float x = u + w * static_cast<float>(k) / 6.0f;
      on.stroke(c, {{x, v + h + 0.01f}, {x + depth * 0.7f, v + h + depth * 0.45f}}, 0.008f);
    }
    c.apply_colour(hex(0x2A140A), 0.5f);
    if (bitten) {
      // The bite: a scalloped hole at the right end showing biscuit, cream, biscuit.
      const float bu = u + w;
      on.ellipse(c, bu, v + h * 0.5f, 0.1f, h * 0.62f);
      c.apply_colour(hex(0xE8D8B8));
      on.ellipse(c, bu - 0.005f, v + h * 0.5f, 0.085f, h * 0.5f);
      c.apply_colour(hex(0xA8683A));
      on.ellipse(c, bu - 0.01f, v + h * 0.5f, 0.07f, h * 0.12f);
      c.apply_colour(hex(0x7A4A2A));
      for (const float dv : {-0.09f, 0.09f})
        on.ellipse(c, bu - 0.02f, v + h * 0.5f + dv * h * 3, 0.03f, 0.01f);
      c.apply_colour(hex(0x8E5A32), 0.6f);
    }
  };
  biscuit(-0.6f, 0.1f, 0.62f, 0.09f, false);
  biscuit(-0.52f, 0.2f, 0.62f, 0.09f, false);
  biscuit(-0.44f, 0.3f, 0.62f, 0.09f, false);
  biscuit(0.16f, 0.1f, 0.5f, 0.09f, true);
}

void teacup(raster& c, const pen& p, dice&) {
  // A cup of tea on its saucer, milky brown, steam rising.
  shadow(c, p, 0.48f, 0.22f);
  p.ellipse(c, 0, 0.06f, 0.48f, 0.08f);
  c.apply_paint(p.down(0.14f, hex(0xF8F6F0), 0.0f, hex(0xD8D4CA)));
  p.stroke(c, {{0.3f, 0.5f}, {0.46f, 0.5f}, {0.48f, 0.36f}, {0.3f, 0.28f}}, 0.045f);
  c.apply_colour(hex(0xE6E2D8));
  p.poly(c, smooth_closed({{-0.34f, 0.56f},
                           {0.34f, 0.56f},
                           {0.3f, 0.3f},
                           {0.18f, 0.12f},
                           {-0.18f, 0.12f},
                           {-0.3f, 0.3f}},
                          5));
  c.apply_paint(
      p.across(-0.34f, 0.34f, {{0, hex(0xE2DED4)}, {0.4f, hex(0xFCFAF6)}, {1, hex(0xCFCAC0)}}));
  p.rect(c, -0.32f, 0.36f, 0.32f, 0.4f);
  c.apply_colour(hex(0x3E6AA8), 0.8f);
  p.ellipse(c, 0, 0.56f, 0.34f, 0.06f);
  c.apply_colour(hex(0xF2EEE6));
  p.ellipse(c, 0, 0.555f, 0.3f, 0.045f);
  c.apply_colour(hex(0xA8683A));
  for (const float u : {-0.12f, 0.06f}) {
    p.stroke(c, {{u, 0.62f}, {u + 0.05f, 0.72f}, {u - 0.03f, 0.84f}, {u + 0.03f, 0.96f}}, 0.03f,
             0.01f);
  }
  c.apply_colour(white, 0.55f);
}

void barbecue(raster& c, const pen& p, dice& d) {
  // A sausage sizzle: the flat hotplate on its legs with sausages and fried onions on it, and the
  // tongs.
  shadow(c, p, 1.0f, 0.22f);
  for (const float u : {-0.8f, 0.8f}) p.rect(c, u - 0.025f, 0.0f, u + 0.025f, 0.5f);
  c.apply_colour(hex(0x3A3A40));
  p.rect(c, -0.9f, 0.42f, 0.9f, 0.56f);
  c.apply_paint(p.down(0.56f, hex(0x5A5A62), 0.42f, hex(0x2A2A30)));
  p.poly(c, {{-0.9f, 0.56f}, {0.9f, 0.56f}, {0.78f, 0.7f}, {-0.78f, 0.7f}});
  c.apply_colour(hex(0x2E2E34));
  p.glow(c, 0, 0.6f, 0.8f, 0.12f, hex(0xFF8A3A), 0.25f);
  // Onions in a golden heap on one side.
  for (int i = 0; i < 70; ++i) {
    const float u = d.roll(0.2f, 0.7f), v = d.roll(0.58f, 0.66f);
    c.add_stroke(p.map(arc(u, v, 0.04f, 0.012f, d.roll(0, 3), d.roll(3, 6), 6)), p.len(0.008f));
  }
  c.apply_colour(hex(0xD8A040), 0.9f);
  // The sausages, browned, in a row.
  for (int k = 0; k < 6; ++k) {
    const float u = -0.7f + 0.14f * static_cast<float>(k),
                v = 0.6f + 0.02f * static_cast<float>(k % 2);
    rounded(c, p, {{u - 0.04f, v - 0.03f}, {u + 0.06f, v + 0.07f}}, 0.055f, hex(0x9A4A24));
    p.stroke(c, {{u - 0.02f, v - 0.01f}, {u + 0.0f, v + 0.01f}}, 0.008f);
    c.apply_colour(hex(0x4A1A0A), 0.6f);
  }
  // Smoke.
  for (int i = 0; i < 10; ++i)
    p.disc(c, d.roll(-0.6f, 0.6f), d.roll(0.78f, 1.0f), d.roll(0.04f, 0.08f));
  c.apply_colour(hex(0xE8E8EC), 0.35f);
  // Tongs.
  p.stroke(c, {{0.86f, 0.58f}, {0.5f, 0.74f}}, 0.018f);
  p.stroke(c, {{0.86f, 0.6f}, {0.52f, 0.8f}}, 0.018f);
  c.apply_colour(hex(0xB8BEC6));
}

void sausage_in_bread(raster& c, const pen& p, dice&) {
  // The sausage in a folded slice of white bread, a zigzag of tomato sauce along it, on its
  // paper napkin.
  shadow(c, p, 0.5f, 0.22f);
  p.poly(c, {{-0.55f, 0.0f}, {0.5f, -0.02f}, {0.58f, 0.12f}, {-0.5f, 0.16f}});
  c.apply_colour(hex(0xF6F6F2));
  p.poly(c, smooth_closed({{-0.45f, 0.06f},
                           {0.45f, 0.06f},
                           {0.5f, 0.22f},
                           {0.4f, 0.36f},
                           {-0.4f, 0.36f},
                           {-0.5f, 0.22f}},
                          4));
  c.apply_paint(p.down(0.36f, hex(0xF8F2E2), 0.06f, hex(0xE2D2B0)));
  rounded(c, p, {{-0.42f, 0.38f}, {0.42f, 0.4f}}, 0.13f, hex(0x9A4A24));
  for (const float u : {-0.2f, 0.1f}) {
    p.stroke(c, {{u, 0.39f}, {u + 0.06f, 0.41f}}, 0.01f);
  }
  c.apply_colour(hex(0x5A2410), 0.5f);
  p.stroke(c,
           {{-0.36f, 0.45f},
            {-0.24f, 0.4f},
            {-0.1f, 0.47f},
            {0.04f, 0.41f},
            {0.18f, 0.48f},
            {0.32f, 0.42f}},
           0.035f);
  c.apply_colour(hex(0xC8202A));
  p.poly(c, smooth_closed({{-0.46f, 0.08f}, {0.46f, 0.08f}, {0.42f, 0.32f}, {-0.42f, 0.32f}}, 3));
  c.apply_paint(p.down(0.32f, hex(0xFAF6EA), 0.08f, hex(0xE6D8B8)));
  p.stroke(c, {{-0.42f, 0.3f}, {0.42f, 0.3f}}, 0.02f);
  c.apply_colour(hex(0xD8B880), 0.7f);
}

void purse(raster& c, const pen& p, dice&) {
  // A leather coin purse with its kiss-lock clasp.
  shadow(c, p, 0.45f, 0.25f);
  p.poly(c, smooth_closed({{-0.42f, 0.62f},
                           {0.42f, 0.62f},
                           {0.48f, 0.3f},
                           {0.36f, 0.04f},
                           {-0.36f, 0.04f},
                           {-0.48f, 0.3f}},
                          5));
  c.apply_paint(p.down(0.62f, hex(0xC85A6A), 0.04f, hex(0x7A2A3A)));
  p.ellipse(c, -0.12f, 0.4f, 0.2f, 0.12f);
  c.apply_colour(white, 0.12f);
  p.stroke(c, {{-0.4f, 0.6f}, {-0.3f, 0.7f}, {0.0f, 0.72f}, {0.3f, 0.7f}, {0.4f, 0.6f}}, 0.04f);
  c.apply_colour(hex(0xE2B84A));
  for (const float u : {-0.05f, 0.05f}) p.disc(c, u, 0.77f, 0.04f);
  c.apply_colour(hex(0xF2D068));
}

void tv_set(raster& c, const pen& p, dice&) {
  // A television of the 1980s in its wood-grain cabinet, rabbit-ear aerial on top; on the screen
  // two people talk in a suburban kitchen, as in any drama of the day.
  shadow(c, p, 0.66f, 0.25f);
  p.poly(c, rounded_rect(-0.66f, 0.0f, 0.66f, 0.74f, 0.04f));
  c.apply_paint(p.down(0.74f, hex(0x9A6A3E), 0.0f, hex(0x6A4428)));
  for (float v = 0.06f; v < 0.72f; v += 0.05f) p.rect(c, -0.64f, v, 0.64f, v + 0.004f);
  c.apply_colour(hex(0x5A3A22), 0.35f);
  p.rect(c, 0.38f, 0.06f, 0.6f, 0.68f);
  c.apply_colour(hex(0x2A2A30));
  for (const float v : {0.54f, 0.38f}) {
    p.disc(c, 0.49f, v, 0.05f);
    c.apply_colour(hex(0xC8C8CC));
    p.rect(c, 0.485f, v - 0.04f, 0.495f, v + 0.04f);
    c.apply_colour(hex(0x4A4A50));
  }
  for (int k = 0; k < 4; ++k) {
    const float v = 0.12f + 0.04f * static_cast<float>(k);
    p.rect(c, 0.42f, v, 0.56f, v + 0.015f);
  }
  c.apply_colour(hex(0x16161A));
  // The curved screen with its picture.
  p.poly(c, rounded_rect(-0.6f, 0.06f, 0.32f, 0.68f, 0.08f));
  c.apply_colour(hex(0x1A1E24));
  p.poly(c, rounded_rect(-0.56f, 0.1f, 0.28f, 0.64f, 0.07f));
  c.apply_paint(p.down(0.64f, hex(0xE8D8B0), 0.1f, hex(0xC8A880)));
  p.rect(c, -0.48f, 0.34f, -0.2f, 0.56f);
  c.apply_colour(hex(0x9AC8E8));
  p.poly(c, rounded_rect(-0.56f, 0.1f, 0.28f, 0.24f, 0.05f));
  c.apply_colour(hex(0x8A6A4A));
  for (const auto& who :
       std::array<std::array<float, 3>, 2>{{{-0.26f, 0.46f, 0.0f}, {0.06f, 0.44f, 1.0f}}}) {
    p.ellipse(c, who[0], 0.22f, 0.11f, 0.12f);
    c.apply_colour(who[2] > 0 ? hex(0x3A6AA8) : hex(0xC84A5A));
    p.disc(c, who[0], who[1], 0.06f);
    c.apply_colour(hex(0xE0B090));
    p.ellipse(c, who[0], who[1] + 0.035f, 0.065f, 0.04f);
    c.apply_colour(who[2] > 0 ? hex(0x5A3A24) : hex(0xE8C060));
  }
  p.glow(c, -0.2f, 0.5f, 0.3f, 0.12f, white, 0.3f);
  // The rabbit-ear aerial.
  p.stroke(c, {{-0.1f, 0.74f}, {-0.36f, 1.0f}}, 0.012f);
  p.stroke(c, {{-0.06f, 0.74f}, {0.2f, 1.02f}}, 0.012f);
  c.apply_colour(hex(0xA8A8B0));
  p.ellipse(c, -0.08f, 0.76f, 0.08f, 0.035f);
  c.apply_colour(hex(0x2A2A30));
}

void books_and_medal(raster& c, const pen& p, dice& d) {
  // A stack of cloth-bound novels with gilt on their spines, and beside them a gold medal with a
  // head in profile, in its open case.
  shadow(c, p, 0.9f, 0.22f);
  const std::array<rgb, 5> cloth = {hex(0x2E4A6A), hex(0x7A2A2E), hex(0x2E5A3E), hex(0x5A3A5A),
                                    hex(0x8A6A3A)};
  float v = 0;
  for (int k = 0; k < 5; ++k) {
    const float h = 0.1f + d.roll(0, 0.05f), w = 0.34f + d.roll(-0.04f, 0.04f),
                off = d.roll(-0.05f, 0.05f);
    const float u0 = -0.8f + off, u1 = u0 + 2 * w;
    p.rect(c, u0, v, u1, v + h);
    c.apply_paint(p.down(v + h, mix(cloth[static_cast<std::size_t>(k)], white, 0.12f), v,
                         mix(cloth[static_cast<std::size_t>(k)], hex(0x101010), 0.2f)));
    p.rect(c, u1 - 0.02f, v + 0.01f, u1, v + h - 0.01f);
    c.apply_colour(hex(0xF2EAD8));
    for (const float t : {0.12f, 0.88f})
      p.rect(c, u0 + (u1 - u0) * t, v + 0.015f, u0 + (u1 - u0) * t + 0.015f, v + h - 0.015f);
    p.rect(c, u0 + (u1 - u0) * 0.35f, v + h * 0.4f, u0 + (u1 - u0) * 0.65f, v + h * 0.6f);
    c.apply_colour(hex(0xE2B84A), 0.85f);
    v += h;
  }
  // The case, its lid open behind the medal.
  const float cu = 0.5f;
  p.poly(c, {{cu - 0.32f, 0.02f}, {cu + 0.32f, 0.02f}, {cu + 0.36f, 0.16f}, {cu - 0.28f, 0.16f}});
  c.apply_colour(hex(0x3A1A20));
  p.poly(c, {{cu - 0.28f, 0.16f}, {cu + 0.36f, 0.16f}, {cu + 0.34f, 0.74f}, {cu - 0.3f, 0.74f}});
  c.apply_paint(p.down(0.74f, hex(0x7A2A36), 0.16f, hex(0x4A1620)));
  p.poly(c, {{cu - 0.26f, 0.06f}, {cu + 0.3f, 0.06f}, {cu + 0.32f, 0.14f}, {cu - 0.24f, 0.14f}});
  c.apply_colour(hex(0x9A3A46));
  // The medal: gold, a raised rim, a head in profile facing left.
  p.disc(c, cu + 0.03f, 0.42f, 0.22f);
  c.apply_paint(p.down(0.64f, hex(0xF6DA7A), 0.2f, hex(0xB8862A)));
  p.disc(c, cu + 0.03f, 0.42f, 0.19f);
  c.apply_paint(p.down(0.61f, hex(0xE2B84A), 0.23f, hex(0xC8962E)));
  p.poly(c, smooth_closed({{cu + 0.12f, 0.3f},
                           {cu + 0.12f, 0.5f},
                           {cu + 0.06f, 0.56f},
                           {cu - 0.02f, 0.55f},
                           {cu - 0.05f, 0.5f},
                           {cu - 0.08f, 0.46f},
                           {cu - 0.05f, 0.44f},
                           {cu - 0.05f, 0.38f},
                           {cu - 0.01f, 0.36f},
                           {cu + 0.0f, 0.3f}},
                          4));
  c.apply_colour(hex(0xF6D878), 0.8f);
  p.disc(c, cu - 0.08f, 0.54f, 0.04f);
  c.apply_colour(white, 0.3f);
}

void coins(raster& c, const pen& p, dice& d) {
  // The changeover: on the left a heap of the old large copper pennies and silver shillings and
  // florins, on the right neat stacks of the new decimal coins, bronze and silver.
  shadow(c, p, 0.95f, 0.2f);
  auto coin = [&](float u, float v, float r, rgb metal, float tilt) {
    p.ellipse(c, u, v - r * 0.12f, r, r * tilt);
    c.apply_colour(mix(metal, hex(0x1A1410), 0.45f));
    p.ellipse(c, u, v, r, r * tilt);
    c.apply_paint(p.down(v + r * tilt, mix(metal, white, 0.3f), v - r * tilt,
                         mix(metal, hex(0x1A1410), 0.15f)));
    p.ellipse(c, u, v, r * 0.82f, r * tilt * 0.82f);
    c.apply_colour(mix(metal, hex(0x1A1410), 0.12f), 0.6f);
    p.ellipse(c, u + r * 0.1f, v + r * tilt * 0.05f, r * 0.35f, r * tilt * 0.42f);
    c.apply_colour(mix(metal, white, 0.35f), 0.55f);
  };
  const rgb copper = hex(0xB8683A), silver = hex(0xC8CCD2), bronze = hex(0xC88A4A);
  // The old heap: larger coins, scattered, some standing up.
  for (int i = 0; i < 16; ++i) {
    const float u = d.roll(-0.85f, -0.2f),
                v = 0.05f + d.roll(0, 0.3f) * (1 - std::abs(u + 0.52f) / 0.4f);
    coin(u, std::max(0.05f, v), d.roll(0.13f, 0.17f), i % 3 == 0 ? silver : copper,
         d.roll(0.3f, 0.5f));
  }
  for (const float u : {-0.66f, -0.34f}) {
    p.disc(c, u, 0.32f, 0.16f);
    c.apply_paint(p.down(0.48f, hex(0xE0905A), 0.16f, hex(0x7A3A1A)));
    p.disc(c, u, 0.32f, 0.13f);
    c.apply_colour(hex(0xA85A30));
    // A kangaroo bounding across the penny, simply.
    p.ellipse(c, u + 0.0f, 0.33f, 0.05f, 0.028f, 0.55f);
    p.disc(c, u + 0.05f, 0.375f, 0.016f);
    p.stroke(c, {{u + 0.045f, 0.385f}, {u + 0.04f, 0.41f}}, 0.008f, 0.004f);
    p.stroke(c, {{u - 0.035f, 0.31f}, {u - 0.1f, 0.27f}}, 0.014f, 0.004f);
    p.stroke(c, {{u - 0.01f, 0.31f}, {u + 0.02f, 0.275f}, {u + 0.05f, 0.268f}}, 0.012f, 0.006f);
    p.stroke(c, {{u + 0.03f, 0.34f}, {u + 0.055f, 0.33f}}, 0.007f);
    c.apply_colour(hex(0xD8844A));
  }
  // The new stacks.
  const std::array<std::array<float, 3>, 4> stacks = {
      {{0.14f, 7, 0.1f}, {0.38f, 5, 0.12f}, {0.62f, 9, 0.11f}, {0.82f, 4, 0.09f}}};
  for (std::size_t k = 0; k < stacks.size(); ++k) {
    const auto& s = stacks[k];
    const rgb metal = k % 2 == 0 ? silver : bronze;
    for (int n = 0; n < static_cast<int>(s[1]); ++n)
      coin(s[0], 0.04f + 0.035f * static_cast<float>(n), s[2], metal, 0.35f);
  }
}

}  // namespace pictures::art_b
