#include "tools/picture_maker/art_a_objects.h"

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

void capital_star(raster& c, const frame& f, dice&) {
  // The map's mark of a national capital: a star in a ring, on a pale disc so it reads on any
  // country.
  const point centre = f.at(0, 0.5f);
  f.disc(c, 0.03f, 0.46f, 0.5f);
  c.apply_colour(hex(0x2A1E1A), 0.25f);
  c.add_disc(centre.x, centre.y, f.len(0.5f));
  c.apply_colour(hex(0xFFF8E8));
  c.add_field(centre.x - f.len(0.5f), centre.y - f.len(0.5f), centre.x + f.len(0.5f),
              centre.y + f.len(0.5f), [&](float x, float y) {
                const float r = std::hypot(x - centre.x, y - centre.y);
                return 0.5f + std::min(r - f.len(0.36f), f.len(0.47f) - r);
              });
  c.apply_colour(hex(0xB8322E));
  c.add_polygon(raster::star_points(centre.x, centre.y, f.len(0.3f), f.len(0.125f), 5, -pi / 2));
  c.apply_colour(hex(0xB8322E));
}

void map_pin(raster& c, const frame& f, dice&) {
  // A pin standing on the map with its point on the place: a round head narrowing to the point,
  // a white eye in the head, and its shadow on the paper.
  f.ellipse(c, 0.12f, 0.02f, 0.2f, 0.05f);
  c.apply_colour(hex(0x2A1E1A), 0.3f);
  std::vector<point> outline = {{0, 0}};
  for (int i = 0; i <= 30; ++i) {
    const float a = -0.25f * pi + 1.5f * pi * static_cast<float>(i) / 30.0f;
    outline.push_back({0.33f * std::cos(a), 0.66f + 0.33f * std::sin(a)});
  }
  c.add_polygon(f.map(outline));
  c.apply_paint(vertical(f.sy(1), hex(0xE8483E), f.sy(0), hex(0x9A2220)));
  f.disc(c, 0, 0.66f, 0.13f);
  c.apply_colour(hex(0xFFF8EE));
  f.ellipse(c, -0.13f, 0.8f, 0.07f, 0.1f, 0.5f);
  c.apply_colour(white, 0.35f);
}

void scale_bar(raster& c, const frame& f, dice&) {
  // A map's scale: a bar of alternate dark and light lengths with ticks at its ends and middle.
  f.rect(c, -2.48f, 0.18f, 2.52f, 0.62f);
  c.apply_colour(hex(0x3A2A1A), 0.2f);
  for (int k = 0; k < 5; ++k) {
    const float u = -2.5f + static_cast<float>(k);
    f.rect(c, u, 0.22f, u + 1, 0.6f);
    c.apply_colour(k % 2 == 0 ? hex(0x3A2A1A) : hex(0xFBF3E0));
  }
  f.rect(c, -2.5f, 0.2f, 2.5f, 0.24f);
  f.rect(c, -2.5f, 0.58f, 2.5f, 0.62f);
  for (const float u : {-2.5f, 0.0f, 2.5f}) f.rect(c, u - 0.04f, 0.0f, u + 0.04f, 1.0f);
  for (const float u : {-1.5f, -0.5f, 0.5f, 1.5f}) f.rect(c, u - 0.03f, 0.1f, u + 0.03f, 0.8f);
  c.apply_colour(hex(0x3A2A1A));
}

void dividers(raster& c, const frame& f, dice&) {
  // A navigator's dividers standing open on their two steel points, the brass joint at the top.
  shadow(c, f, 0, 0.3f, 0.15f);
  for (const float side : {-1.0f, 1.0f}) {
    c.add_polygon(f.pts({{side * 0.32f, 0},
                         {side * 0.05f + 0.035f * side, 0.86f},
                         {side * 0.05f - 0.02f * side, 0.88f},
                         {side * 0.3f, 0.02f}}));
    c.apply_paint(vertical(f.sy(0.9f), hex(0xE0E4E8), f.sy(0), hex(0x7A828A)));
    c.add_polygon(f.pts(
        {{side * 0.3f, 0.04f}, {side * 0.25f, 0.2f}, {side * 0.29f, 0.2f}, {side * 0.32f, 0}}));
    c.apply_colour(hex(0x4A5058));
  }
  f.disc(c, 0, 0.88f, 0.1f);
  f.rect(c, -0.03f, 0.9f, 0.03f, 1.0f);
  c.apply_paint(vertical(f.sy(1), hex(0xF2CE6A), f.sy(0.78f), hex(0xA8782A)));
  f.disc(c, 0, 0.88f, 0.035f);
  c.apply_colour(hex(0x7A5418));
}

void city_plan(raster& c, const frame& f, dice& d) {
  // A surveyor's plan of a town laid out on a grid: the city square in the middle of the streets
  // and four smaller squares about it, the whole ringed by a broad belt of parkland; a river winds
  // across above it, and beyond it a second, smaller grid in its own ring of park.
  const rgb ink = hex(0x5A3E22), park = hex(0x8EB070), paper = hex(0xF6EAC8);
  // The park belts first, then the town blocks over them.
  f.rect(c, -1.35f, 0.0f, 1.35f, 0.62f);
  c.add_polygon(f.pts({{-0.85f, 0.7f}, {0.75f, 0.7f}, {0.9f, 1.0f}, {-0.7f, 1.0f}}));
  c.apply_colour(park, 0.85f);
  for (int i = 0; i < 60; ++i) {
    const float u = d.roll(-1.3f, 1.3f), v = d.roll(0.02f, 0.6f);
    if (std::abs(u) < 1.05f && v > 0.08f && v < 0.54f) continue;
    f.disc(c, u, v, d.roll(0.015f, 0.03f));
  }
  c.apply_colour(hex(0x5E8A4A), 0.7f);
  f.rect(c, -1.05f, 0.08f, 1.05f, 0.54f);
  c.add_polygon(f.pts({{-0.6f, 0.76f}, {0.5f, 0.76f}, {0.62f, 0.95f}, {-0.5f, 0.95f}}));
  c.apply_colour(paper);
  // The streets: a grid over the town, a wider street across its middle both ways.
  for (int k = 0; k <= 12; ++k) {
    const float u = -1.05f + 2.1f * static_cast<float>(k) / 12.0f;
    f.rect(c, u - 0.006f, 0.08f, u + 0.006f, 0.54f);
  }
  for (int k = 0; k <= 6; ++k) {
    const float v = 0.08f + 0.46f * static_cast<float>(k) / 6.0f;
    f.rect(c, -1.05f, v - 0.006f, 1.05f, v + 0.006f);
  }
  f.rect(c, -1.05f, 0.3f, 1.05f, 0.32f);
  f.rect(c, -0.01f, 0.08f, 0.01f, 0.54f);
  for (int k = 0; k <= 5; ++k) {
    const float u = -0.58f + 1.2f * static_cast<float>(k) / 5.0f;
    f.rect(c, u - 0.005f, 0.76f, u + 0.005f, 0.95f);
  }
  for (const float v : {0.82f, 0.885f}) f.rect(c, -0.58f, v - 0.005f, 0.6f, v + 0.005f);
  c.apply_colour(ink, 0.75f);
  // The squares.
  f.rect(c, -0.12f, 0.24f, 0.12f, 0.38f);
  for (const auto& [u, v] : std::array<std::array<float, 2>, 4>{
           {{-0.6f, 0.41f}, {0.6f, 0.41f}, {-0.6f, 0.16f}, {0.6f, 0.16f}}}) {
    f.rect(c, u - 0.07f, v - 0.045f, u + 0.07f, v + 0.045f);
  }
  f.rect(c, -0.1f, 0.82f, 0.1f, 0.9f);
  c.apply_colour(hex(0x7AA062));
  for (int i = 0; i < 12; ++i) f.disc(c, d.roll(-0.1f, 0.1f), d.roll(0.25f, 0.37f), 0.012f);
  c.apply_colour(hex(0x4E7A3E), 0.8f);
  // The river.
  std::vector<point> river;
  for (int i = 0; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40.0f;
    river.push_back(
        {-1.4f + 2.8f * t, 0.66f + 0.025f * std::sin(t * 14) + 0.01f * std::sin(t * 31)});
  }
  c.add_stroke(f.map(river), f.len(0.045f));
  c.apply_colour(hex(0x6AA0C0));
  // The plan's neat border.
  for (const float inset : {0.0f}) {
    f.rect(c, -1.35f - inset, 0.0f, 1.35f, 0.008f);
    f.rect(c, -1.35f, 0.612f, 1.35f, 0.62f);
    f.rect(c, -1.35f, 0.0f, -1.342f, 0.62f);
    f.rect(c, 1.342f, 0.0f, 1.35f, 0.62f);
  }
  c.apply_colour(ink, 0.6f);
}

void opening_ribbon(raster& c, const frame& f, dice& d) {
  // The opening of a new crossing: a broad ribbon across the roadway between two posts, just cut
  // through, its ends falling away; the ceremonial scissors above the cut, bunting on a line
  // over it, and the riveted railing and lamps along the far side of the road.
  // The steel railing along the far side of the roadway, riveted, and its lamp standards.
  for (const float v : {0.3f, 0.44f}) f.rect(c, -2.0f, v, 2.0f, v + 0.03f);
  for (int k = 0; k <= 20; ++k) {
    const float u = -2.0f + 0.2f * static_cast<float>(k);
    f.rect(c, u - 0.012f, 0.2f, u + 0.012f, 0.47f);
  }
  for (const float u : {-1.75f, 1.75f}) {
    f.rect(c, u - 0.02f, 0.2f, u + 0.02f, 0.95f);
    f.stroke(c, {{u, 0.92f}, {u + 0.12f, 0.95f}}, 0.018f);
  }
  c.apply_colour(hex(0x5E6874));
  for (const float u : {-1.75f, 1.75f}) f.ellipse(c, u + 0.13f, 0.91f, 0.04f, 0.05f);
  c.apply_colour(hex(0xF6EEC8));
  for (int k = 0; k <= 40; ++k) {
    const float u = -1.98f + 0.099f * static_cast<float>(k);
    f.disc(c, u, 0.315f, 0.006f);
    f.disc(c, u, 0.455f, 0.006f);
  }
  c.apply_colour(hex(0xA8B2BC));
  // The roadway and the posts.
  f.rect(c, -2.0f, 0.0f, 2.0f, 0.2f);
  c.apply_paint(vertical(f.sy(0.2f), hex(0x8A8A8A), f.sy(0), hex(0x5A5A5C)));
  for (const float u : {-1.5f, -0.9f, -0.3f, 0.3f, 0.9f, 1.5f})
    f.rect(c, u - 0.1f, 0.09f, u + 0.1f, 0.11f);
  c.apply_colour(hex(0xF2F0E8), 0.8f);
  for (const float side : {-1.0f, 1.0f}) {
    f.rect(c, side * 1.35f - 0.04f, 0.0f, side * 1.35f + 0.04f, 0.52f);
    f.disc(c, side * 1.35f, 0.53f, 0.06f);
  }
  c.apply_paint(vertical(f.sy(0.6f), hex(0xF2CE6A), f.sy(0), hex(0x9A6A22)));
  // The two halves of the ribbon, falling from the posts, the cut ends hanging.
  for (const float side : {-1.0f, 1.0f}) {
    std::vector<point> half;
    for (int i = 0; i <= 14; ++i) {
      const float t = static_cast<float>(i) / 14.0f;
      half.push_back({side * (1.33f - 1.2f * t), 0.46f - 0.12f * t * t - 0.04f * std::sin(t * pi)});
    }
    for (int i = 14; i >= 0; --i) {
      const float t = static_cast<float>(i) / 14.0f;
      half.push_back({side * (1.33f - 1.2f * t) - side * 0.03f * t,
                      0.38f - 0.16f * t * t - 0.04f * std::sin(t * pi)});
    }
    c.add_polygon(f.map(half));
  }
  c.apply_paint(vertical(f.sy(0.46f), hex(0xE0303A), f.sy(0.2f), hex(0x9A1822)));
  // Bunting strung above.
  std::vector<point> line;
  for (int i = 0; i <= 20; ++i) {
    const float t = static_cast<float>(i) / 20.0f;
    line.push_back({-1.9f + 3.8f * t, 0.98f - 0.08f * std::sin(t * pi)});
  }
  c.add_stroke(f.map(line), f.len(0.008f));
  c.apply_colour(hex(0x3A3A3A));
  const std::array<rgb, 4> pennants = {hex(0xE0303A), hex(0xF2F0E8), hex(0x2E5EA8), hex(0xF2C230)};
  for (int k = 0; k < 19; ++k) {
    const float t = (static_cast<float>(k) + 0.5f) / 19.0f;
    const float u = -1.9f + 3.8f * t, v = 0.98f - 0.08f * std::sin(t * pi);
    c.add_polygon(f.pts({{u - 0.07f, v}, {u + 0.07f, v}, {u, v - 0.13f}}));
    c.apply_colour(pennants[static_cast<std::size_t>(k) % pennants.size()]);
  }
  // The scissors, open, over the cut.
  const point pivot{0.0f, 0.58f};
  for (const float side : {-1.0f, 1.0f}) {
    const float a = pi / 2 + side * 0.35f + d.roll(-0.01f, 0.01f);
    const point tip{pivot.x - std::cos(a) * 0.3f, pivot.y - std::sin(a) * 0.3f};
    const point grip{pivot.x + std::cos(a) * 0.18f, pivot.y + std::sin(a) * 0.18f};
    c.add_polygon(f.pts({{pivot.x - side * 0.025f, pivot.y},
                         {tip.x, tip.y},
                         {pivot.x + side * 0.025f, pivot.y + 0.02f}}));
    c.apply_paint(vertical(f.sy(0.6f), hex(0xE8ECEE), f.sy(0.28f), hex(0x9098A0)));
    f.stroke(c, {pivot, grip}, 0.03f);
    f.ellipse(c, grip.x, grip.y + 0.04f, 0.06f, 0.045f);
    c.apply_colour(hex(0xD8A838));
    f.ellipse(c, grip.x, grip.y + 0.04f, 0.03f, 0.02f);
    c.apply_colour(hex(0x8EB8E0));
  }
  f.disc(c, pivot.x, pivot.y, 0.02f);
  c.apply_colour(hex(0x7A5418));
}

void easter_eggs(raster& c, const frame& f, dice& d) {
  // Chocolate eggs wrapped in coloured foil, one with its foil peeled back, lying on the sand.
  struct egg {
    float u, v, h, tilt;
    rgb foil;
  };
  const std::array<egg, 4> eggs = {{{-0.55f, 0.0f, 0.7f, 0.25f, hex(0x7A4AB8)},
                                    {0.4f, 0.0f, 0.8f, -0.2f, hex(0x2E8AC8)},
                                    {-0.05f, 0.0f, 1.0f, 0.05f, hex(0xE8B830)},
                                    {0.75f, 0.0f, 0.55f, 0.5f, hex(0xD8384A)}}};
  for (const egg& e : eggs) shadow(c, f, e.u, e.h * 0.4f, 0.3f);
  for (const egg& e : eggs) {
    const float rx = e.h * 0.36f, ry = e.h * 0.5f;
    f.ellipse(c, e.u, e.v + ry * 0.96f, rx, ry, e.tilt);
    c.apply_paint(vertical(f.sy(e.v + e.h), mix(e.foil, white, 0.35f), f.sy(e.v),
                           mix(e.foil, hex(0x000000), 0.35f)));
    // The foil's sheen: a bright streak down the lit side and fine crimped lines round the egg.
    f.ellipse(c, e.u - rx * 0.38f, e.v + ry * 1.2f, rx * 0.16f, ry * 0.42f, e.tilt + 0.25f);
    c.apply_colour(white, 0.5f);
    for (int k = 0; k < 4; ++k) {
      const float v = e.v + ry * (0.45f + 0.3f * static_cast<float>(k)) + d.roll(-0.01f, 0.01f);
      const float half = rx * std::sqrt(std::max(0.0f, 1 - std::pow((v - e.v - ry) / ry, 2.0f)));
      f.stroke(c, {{e.u - half * 0.9f, v}, {e.u, v - 0.02f}, {e.u + half * 0.9f, v}}, 0.006f);
    }
    c.apply_colour(mix(e.foil, hex(0x000000), 0.3f), 0.35f);
  }
  // The gold egg has its top unwrapped to the chocolate.
  const egg& g = eggs[2];
  const float rx = g.h * 0.36f, ry = g.h * 0.5f;
  c.add_field(f.at(g.u - rx * 1.2f, 0).x - f.len(rx), f.sy(g.h + 0.05f),
              f.at(g.u + rx * 1.2f, 0).x + f.len(rx), f.sy(g.h * 0.55f), [&](float x, float y) {
                const point q = f.uv({x, y});
                const float dx = (q.x - g.u) / rx, dy = (q.y - g.v - ry * 0.96f) / ry;
                const float inside = (1 - std::sqrt(dx * dx + dy * dy)) * f.len(rx);
                const float above = (q.y - g.h * 0.62f - 0.03f * std::sin(q.x * 60)) * f.s;
                return 0.5f + std::min(inside, above);
              });
  c.apply_paint(vertical(f.sy(g.h), hex(0x7A4A2A), f.sy(g.h * 0.6f), hex(0x4A2A18)));
  f.ellipse(c, g.u - rx * 0.3f, g.h * 0.85f, rx * 0.15f, ry * 0.15f, 0.4f);
  c.apply_colour(hex(0xB88A5A), 0.5f);
}

void flower_press(raster& c, const frame& f, dice& d) {
  // A botanist's press: two wooden boards held by a bolt and wing nut at each corner, the stack
  // of blotting paper between them with pressed leaves showing at its edge, and the field notebook
  // and pencil beside it.
  shadow(c, f, 0.1f, 1.0f, 0.2f);
  // The notebook and pencil to one side.
  c.add_polygon(f.pts({{0.75f, 0.02f}, {1.3f, 0.02f}, {1.42f, 0.3f}, {0.87f, 0.3f}}));
  c.apply_colour(hex(0x3E5A3A));
  c.add_polygon(f.pts({{0.78f, 0.05f}, {1.27f, 0.05f}, {1.37f, 0.28f}, {0.88f, 0.28f}}));
  c.apply_colour(hex(0xF4ECD8));
  for (int k = 0; k < 5; ++k) {
    const float v = 0.09f + 0.04f * static_cast<float>(k);
    f.stroke(c, {{0.83f + v * 0.35f, v}, {1.27f + v * 0.35f, v}}, 0.005f);
  }
  c.apply_colour(hex(0x8A7A6A), 0.6f);
  f.stroke(c, {{0.72f, 0.06f}, {1.25f, 0.34f}}, 0.03f);
  c.apply_colour(hex(0xE8B830));
  f.stroke(c, {{1.25f, 0.34f}, {1.3f, 0.365f}}, 0.02f, 0.004f);
  c.apply_colour(hex(0x3A3028));
  // The press seen from above and in front: front edges, then the top board.
  const float h0 = 0.0f, h1 = 0.18f;
  auto slab = [&](float v0, float thick, rgb top, rgb front) {
    c.add_polygon(f.pts({{-0.85f, v0}, {0.65f, v0}, {0.65f, v0 + thick}, {-0.85f, v0 + thick}}));
    c.apply_colour(front);
    c.add_polygon(f.pts({{-0.85f, v0 + thick},
                         {0.65f, v0 + thick},
                         {0.85f, v0 + thick + 0.62f},
                         {-0.65f, v0 + thick + 0.62f}}));
    c.apply_colour(top);
  };
  slab(h0, 0.06f, hex(0xC89A62), hex(0x8A6234));
  // The paper stack and the leaves between its sheets.
  c.add_polygon(f.pts({{-0.82f, 0.06f}, {0.62f, 0.06f}, {0.62f, h1}, {-0.82f, h1}}));
  c.apply_colour(hex(0xEDE4D0));
  for (int k = 0; k < 5; ++k) {
    const float v = 0.08f + 0.022f * static_cast<float>(k);
    f.rect(c, -0.82f, v, 0.62f, v + 0.004f);
  }
  c.apply_colour(hex(0xB8AC94));
  for (int k = 0; k < 6; ++k) {
    const float u = d.roll(-0.75f, 0.5f), v = d.roll(0.08f, 0.16f);
    f.ellipse(c, u, v, d.roll(0.06f, 0.1f), 0.016f, d.roll(-0.1f, 0.1f));
  }
  c.apply_colour(hex(0x5E7E44));
  slab(h1, 0.06f, hex(0xD8AC72), hex(0x9A7040));
  for (int k = 0; k < 8; ++k) {
    const float v = h1 + 0.1f + 0.065f * static_cast<float>(k);
    f.stroke(c,
             {{-0.8f + (v - h1) * 0.32f, v}, {0.6f + (v - h1) * 0.32f, v + d.roll(-0.01f, 0.01f)}},
             0.006f);
  }
  c.apply_colour(hex(0xA87A48), 0.35f);
  // The bolts and wing nuts at the corners.
  for (const auto& [u, v] : std::array<std::array<float, 2>, 4>{
           {{-0.74f, 0.32f}, {0.54f, 0.32f}, {-0.56f, 0.78f}, {0.72f, 0.78f}}}) {
    f.ellipse(c, u, v, 0.05f, 0.025f);
    c.apply_colour(hex(0x6A6A6E));
    f.stroke(c, {{u, v}, {u, v + 0.06f}}, 0.025f);
    c.apply_colour(hex(0x8A8A90));
    for (const float side : {-1.0f, 1.0f})
      f.ellipse(c, u + side * 0.06f, v + 0.06f, 0.05f, 0.025f, side * 0.3f);
    f.disc(c, u, v + 0.06f, 0.025f);
    c.apply_paint(vertical(f.sy(v + 0.1f), hex(0xC8CCD0), f.sy(v + 0.02f), hex(0x6A6E74)));
  }
}

void surf_flags(raster& c, const frame& f, dice&) {
  // The pair of red-and-yellow flags the surf lifesavers plant in the sand to mark the patrolled
  // stretch of beach, flying in the sea breeze.
  for (const float u : {-0.55f, 0.55f}) {
    shadow(c, f, u + 0.1f, 0.12f, 0.2f);
    f.stroke(c, {{u, 0}, {u, 1.0f}}, 0.025f, 0.02f);
    c.apply_colour(hex(0x6A6A6E));
    // The red half above the yellow, both rippling the same way.
    auto edge = [&](float v) {
      std::vector<point> line;
      for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        line.push_back({u + 0.45f * t, v + 0.03f * std::sin(t * 5 + u * 3) * t});
      }
      return line;
    };
    const auto top = edge(0.98f), middle = edge(0.76f), bottom = edge(0.54f);
    std::vector<point> top_half = top, bottom_half = middle;
    top_half.insert(top_half.end(), middle.rbegin(), middle.rend());
    bottom_half.insert(bottom_half.end(), bottom.rbegin(), bottom.rend());
    c.add_polygon(f.map(top_half));
    c.apply_colour(hex(0xD8282E));
    c.add_polygon(f.map(bottom_half));
    c.apply_colour(hex(0xF6C81E));
  }
}

void tape_measure(raster& c, const frame& f, dice&) {
  // A long surveyor's tape run out straight along the ground from its round case, its yellow
  // ribbon marked off in metres.
  shadow(c, f, 0, 2.6f, 0.2f);
  c.add_polygon(f.pts({{-2.55f, 0.04f}, {2.2f, 0.04f}, {2.2f, 0.2f}, {-2.55f, 0.2f}}));
  c.apply_paint(vertical(f.sy(0.2f), hex(0xF6D24A), f.sy(0.04f), hex(0xD8A820)));
  for (int k = 0; k <= 47; ++k) {
    const float u = -2.5f + 0.1f * static_cast<float>(k);
    const float top = k % 10 == 0 ? 0.2f : k % 5 == 0 ? 0.15f : 0.1f;
    f.rect(c, u - 0.008f, 0.04f, u + 0.008f, top);
  }
  c.apply_colour(hex(0x2A2210));
  for (int k = 0; k < 5; ++k) {
    const float u = -2.5f + static_cast<float>(k);
    f.rect(c, u + 0.4f, 0.12f, u + 0.6f, 0.17f);
  }
  c.apply_colour(hex(0xC8302E), 0.8f);
  f.rect(c, -2.62f, 0.02f, -2.52f, 0.22f);
  c.apply_colour(hex(0x6A6A6E));
  f.disc(c, 2.5f, 0.5f, 0.5f);
  c.apply_paint(vertical(f.sy(1), hex(0xE8564A), f.sy(0), hex(0x8E2420)));
  f.disc(c, 2.5f, 0.5f, 0.32f);
  c.apply_colour(hex(0x3A3A3E));
  f.disc(c, 2.5f, 0.5f, 0.1f);
  c.apply_colour(hex(0xC8C8CC));
  f.stroke(c, {{2.5f, 0.5f}, {2.72f, 0.62f}}, 0.06f);
  c.apply_colour(hex(0xC8C8CC));
}

}  // namespace

const std::vector<named_drawing>& art_a_objects::pieces() {
  static const std::vector<named_drawing> all = {{"capital_star", capital_star},
                                                 {"city_plan", city_plan},
                                                 {"dividers", dividers},
                                                 {"easter_eggs", easter_eggs},
                                                 {"flower_press", flower_press},
                                                 {"map_pin", map_pin},
                                                 {"opening_ribbon", opening_ribbon},
                                                 {"scale_bar", scale_bar},
                                                 {"surf_flags", surf_flags},
                                                 {"tape_measure", tape_measure}};
  return all;
}

}  // namespace pictures
