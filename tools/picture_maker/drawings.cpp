#include "tools/picture_maker/drawings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <map>

#include "tools/picture_maker/art_a_animals.h"
#include "tools/picture_maker/art_a_craft.h"
#include "tools/picture_maker/art_a_land.h"
#include "tools/picture_maker/art_a_objects.h"
#include "tools/picture_maker/drawing_frame.h"
#include "tools/picture_maker/art_b_drawings.h"
#include "tools/picture_maker/scenery.h"

namespace pictures {
namespace {

// A dome's outline from u0 to u1, `height` tall; a larger `squareness` gives steeper sides.
std::vector<point> dome(float u0, float u1, float height, float squareness, float base = 0,
                        int steps = 40) {
  std::vector<point> out;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const float k = std::abs(2 * t - 1);
    const float v = height * std::pow(std::max(0.0f, 1 - std::pow(k, squareness)), 1 / squareness);
    out.push_back({u0 + (u1 - u0) * t, base + v});
  }
  return out;
}

// A soft shadow on the ground under a drawing.
void ground_shadow(raster& c, const frame& f, float half_width, float opacity = 0.28f) {
  f.ellipse(c, 0, 0, half_width, 0.035f);
  c.apply_colour(hex(0x2A1E1A), opacity);
}

void uluru(raster& c, const frame& f, dice& d) {
  ground_shadow(c, f, 1.95f, 0.25f);
  // The long flat-topped whaleback with steep ends, steeper at the east.
  std::vector<point> outline;
  for (int i = 0; i <= 60; ++i) {
    const float t = static_cast<float>(i) / 60.0f;
    const float u = -1.85f + 3.7f * t;
    const float k = std::abs(2 * t - 1) + (t > 0.5f ? 0.04f : 0);
    const float v = std::pow(std::max(0.0f, 1 - std::pow(std::min(k, 1.0f), 5.0f)), 0.42f) *
                    (1 - 0.08f * std::sin(t * 9) * (1 - k)) * (0.93f + 0.07f * (1 - t));
    outline.push_back({u, v});
  }
  c.add_polygon(f.map(outline));
  c.apply_paint(vertical_ramp(f.sy(1), f.sy(0),
                              {{0, hex(0xE5733C)}, {0.5f, hex(0xC9532A)}, {1, hex(0x8E3219)}}));
  // The gullies that rain has worn down its sides.
  for (int i = 0; i < 16; ++i) {
    const float u = d.roll(-1.7f, 1.7f);
    const float side = std::abs(u) / 1.85f;
    const float top = 0.95f * std::pow(std::max(0.0f, 1 - std::pow(side, 5.0f)), 0.42f) - 0.04f;
    const float bend = (u < 0 ? -1.0f : 1.0f) * 0.06f * side;
    f.stroke(c, {{u, top}, {u + bend, top * 0.5f}, {u + bend * 1.6f, 0.02f}}, 0.012f, 0.03f);
  }
  c.apply_colour(hex(0x7F2A15), 0.35f);
  // The lit western face and the shade under the eastern end.
  f.ellipse(c, -0.9f, 0.7f, 0.8f, 0.18f);
  c.apply_colour(hex(0xF59A5E), 0.25f);
  f.rect(c, -1.9f, 0, 1.9f, 0.09f);
  c.apply_colour(hex(0x5E2412), 0.25f);
  // Desert oaks and scrub along its foot.
  for (int i = 0; i < 28; ++i) {
    const float u = d.roll(-2.3f, 2.3f);
    f.ellipse(c, u, 0.02f, d.roll(0.05f, 0.12f), d.roll(0.03f, 0.06f));
  }
  c.apply_colour(hex(0x6F7A3C));
  for (int i = 0; i < 18; ++i) {
    const float u = d.roll(-2.3f, 2.3f);
    f.ellipse(c, u, 0.04f, d.roll(0.03f, 0.07f), d.roll(0.02f, 0.04f));
  }
  c.apply_colour(hex(0x93A050));
}

void kata_tjuta(raster& c, const frame& f, dice& d) {
  ground_shadow(c, f, 1.7f, 0.2f);
  struct head {
    float u, half, height;
  };
  // Back row first, hazier; then the tall western domes in front.
  const std::array<head, 8> heads = {{{-1.1f, 0.35f, 0.62f},
                                      {0.9f, 0.42f, 0.7f},
                                      {-0.25f, 0.38f, 0.8f},
                                      {1.45f, 0.3f, 0.45f},
                                      {-0.7f, 0.4f, 1.0f},
                                      {0.35f, 0.42f, 0.92f},
                                      {-1.5f, 0.3f, 0.5f},
                                      {1.1f, 0.32f, 0.55f}}};
  for (std::size_t i = 0; i < heads.size(); ++i) {
    const head& h = heads[i];
    const float back = i < 4 ? 1.0f : 0.0f;
    c.add_polygon(f.map(dome(h.u - h.half, h.u + h.half, h.height, 2.3f)));
    const rgb top = mix(hex(0xD8653A), hex(0xD99A84), back * 0.35f);
    const rgb foot = mix(hex(0x8A3420), hex(0xB0786A), back * 0.35f);
    c.apply_paint(vertical(f.sy(h.height), top, f.sy(0), foot));
    // The shaded east side of each dome.
    std::vector<point> shade = dome(h.u, h.u + h.half, h.height, 2.3f, 0, 20);
    shade.insert(shade.begin(), {h.u, 0});
    c.add_polygon(f.map(shade));
    c.apply_colour(hex(0x5E2418), 0.22f);
  }
  for (int i = 0; i < 30; ++i) {
    f.ellipse(c, d.roll(-2, 2), 0.015f, d.roll(0.04f, 0.1f), d.roll(0.02f, 0.045f));
  }
  c.apply_colour(hex(0x717B3E));
}

void bungle_bungle(raster& c, const frame& f, dice& d) {
  ground_shadow(c, f, 1.6f, 0.22f);
  const std::array<std::array<float, 3>, 7> domes = {{{-1.15f, 0.36f, 0.7f},
                                                      {0.95f, 0.4f, 0.78f},
                                                      {-0.4f, 0.45f, 1.0f},
                                                      {0.35f, 0.42f, 0.9f},
                                                      {1.5f, 0.3f, 0.5f},
                                                      {-1.55f, 0.28f, 0.45f},
                                                      {0.0f, 0.3f, 0.5f}}};
  for (const auto& dm : domes) {
    c.add_polygon(f.map(dome(dm[0] - dm[1], dm[0] + dm[1], dm[2], 1.8f)));
    const float base = f.sy(0), band = f.len(0.07f);
    // Orange bands of iron oxide between the dark grey bands of cyanobacteria, level all round.
    c.apply_paint([=](float, float y) {
      const float k = std::fmod((base - y) / band, 2.0f);
      const rgb lit = k < 1.05f ? hex(0xE0783A) : hex(0x4A403C);
      return mix(lit, hex(0x2A201C), clamp01((y - (base - 2 * band)) / (2 * band)) * 0.4f);
    });
    std::vector<point> shade = dome(dm[0], dm[0] + dm[1], dm[2], 1.8f, 0, 20);
    shade.insert(shade.begin(), {dm[0] + dm[1] * 0.15f, 0});
    c.add_polygon(f.map(shade));
    c.apply_colour(hex(0x2A1A14), 0.25f);
    c.add_polygon(f.map(dome(dm[0] - dm[1] * 0.8f, dm[0], dm[2] * 0.95f, 1.8f, 0, 20)));
    c.apply_colour(hex(0xFFD0A0), 0.12f);
  }
  for (int i = 0; i < 26; ++i) f.ellipse(c, d.roll(-2, 2), 0.01f, d.roll(0.04f, 0.09f), 0.03f);
  c.apply_colour(hex(0x7D8743));
}

void three_sisters(raster& c, const frame& f, dice& d) {
  // The cliff of the plateau behind and the three sandstone pillars standing off its end, the
  // tallest nearest: rounded, weathered tops and joints running down their faces.
  c.add_polygon(f.pts({{-1.6f, 0},
                       {-1.6f, 0.78f},
                       {-1.2f, 0.8f},
                       {-0.8f, 0.76f},
                       {-0.68f, 0.62f},
                       {-0.6f, 0.3f},
                       {-0.55f, 0}}));
  c.apply_paint(vertical(f.sy(0.8f), hex(0xC09068), f.sy(0), hex(0x6E5548)));
  struct pillar {
    float u, half, top;
  };
  const std::array<pillar, 3> pillars = {
      {{-0.25f, 0.2f, 1.0f}, {0.2f, 0.17f, 0.88f}, {0.56f, 0.15f, 0.76f}}};
  for (const pillar& p : pillars) {
    std::vector<point> body;
    const int n = 28;
    for (int i = 0; i <= n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      const float k = 2 * t - 1;
      // The domed crown of the pillar.
      body.push_back({p.u + k * p.half * (1.15f - 0.2f * std::abs(k)),
                      std::max(0.0f, p.top - 0.2f * std::pow(std::abs(k), 1.6f) +
                                         0.015f * std::sin(t * 23 + p.u * 9))});
    }
    std::vector<point> outline = {{p.u - p.half * 1.3f, 0},
                                  {p.u - p.half * 1.1f, p.top * 0.35f},
                                  {p.u - p.half * 1.05f, p.top * 0.7f}};
    outline.insert(outline.end(), body.begin(), body.end());
    outline.push_back({p.u + p.half * 1.05f, p.top * 0.7f});
    outline.push_back({p.u + p.half * 1.1f, p.top * 0.35f});
    outline.push_back({p.u + p.half * 1.3f, 0});
    c.add_polygon(f.map(outline));
    c.apply_paint(vertical(f.sy(p.top), hex(0xE8B07A), f.sy(0), hex(0x9A6A48)));
    // Joints down the faces and the shade of the side away from the sun.
    for (int k = 0; k < 4; ++k) {
      const float u = p.u + d.roll(-0.7f, 0.7f) * p.half;
      const float top = p.top - 0.2f * std::pow(std::abs(u - p.u) / p.half, 1.6f) - 0.04f;
      f.stroke(c, {{u, top}, {u + d.roll(-0.02f, 0.02f), top * 0.55f}, {u, 0.1f}}, 0.008f, 0.012f);
    }
    c.apply_colour(hex(0x7A4E34), 0.35f);
    c.add_polygon(f.pts({{p.u + p.half * 0.35f, 0},
                         {p.u + p.half * 0.4f, p.top - 0.08f},
                         {p.u + p.half * 1.05f, p.top * 0.7f},
                         {p.u + p.half * 1.3f, 0}}));
    c.apply_colour(hex(0x4A2C20), 0.3f);
  }
  // The forest of the valley around their feet.
  for (int i = 0; i < 60; ++i)
    f.disc(c, d.roll(-1.7f, 1.7f), d.roll(0.05f, 0.22f), d.roll(0.05f, 0.1f));
  c.apply_colour(hex(0x2F5040));
  for (int i = 0; i < 30; ++i)
    f.disc(c, d.roll(-1.7f, 1.7f), d.roll(0.04f, 0.12f), d.roll(0.04f, 0.08f));
  c.apply_colour(hex(0x3F6650));
}

void sea_stacks(raster& c, const frame& f, dice& d) {
  // The mainland cliff on one side, then limestone stacks standing out in the surf.
  c.add_polygon(f.pts({{-2.2f, -0.05f},
                       {-2.2f, 1.0f},
                       {-1.6f, 0.98f},
                       {-1.45f, 0.7f},
                       {-1.35f, 0.2f},
                       {-1.2f, -0.05f}}));
  c.apply_paint(vertical(f.sy(1), hex(0xE3B373), f.sy(0), hex(0x9A6A3E)));
  f.stroke(c, {{-2.2f, 1.0f}, {-1.6f, 0.98f}}, 0.05f);
  c.apply_colour(hex(0x7C9A4E));
  const std::array<std::array<float, 3>, 5> stacks = {{{-0.85f, 0.16f, 0.78f},
                                                       {-0.35f, 0.13f, 0.62f},
                                                       {0.15f, 0.18f, 0.85f},
                                                       {0.7f, 0.12f, 0.55f},
                                                       {1.2f, 0.14f, 0.66f}}};
  for (const auto& s : stacks) {
    const float u = s[0], half = s[1], top = s[2];
    std::vector<point> body = {{u - half * 1.5f, -0.03f}};
    for (int i = 0; i <= 12; ++i) {
      const float t = static_cast<float>(i) / 12.0f;
      const float k = std::abs(2 * t - 1);
      body.push_back({u - half + 2 * half * t + 0.02f * std::sin(t * 11 + u),
                      top - 0.12f * std::pow(k, 3.0f) + 0.02f * std::sin(t * 7 + u * 3)});
    }
    body.push_back({u + half * 1.4f, -0.03f});
    c.add_polygon(f.map(body));
    c.apply_paint(vertical(f.sy(top), hex(0xEDBE7C), f.sy(0), hex(0xA7733F)));
    for (float v = 0.08f; v < top - 0.05f; v += 0.09f)
      f.rect(c, u - half * 1.4f, v, u + half * 1.4f, v + 0.01f);
    c.apply_colour(hex(0x8E5A30), 0.25f);
    c.add_polygon(f.pts({{u + half * 0.2f, -0.03f},
                         {u + half * 0.3f, top - 0.05f},
                         {u + half, top - 0.1f},
                         {u + half * 1.4f, -0.03f}}));
    c.apply_colour(hex(0x5A3418), 0.28f);
    // Surf breaking at the foot.
    for (int k = 0; k < 5; ++k)
      f.ellipse(c, u + d.roll(-1.6f, 1.6f) * half, 0.0f, half * d.roll(0.5f, 1.0f), 0.02f);
    c.apply_colour(white, 0.75f);
  }
}

void surfboards(raster& c, const frame& f, dice&) {
  // Three boards stood up in the sand, leaning a little, each with its stripe and fin.
  const std::array<std::array<rgb, 2>, 3> colours = {{{hex(0xF2F0E8), hex(0x2E8AC8)},
                                                      {hex(0xF6C84A), hex(0xD8483A)},
                                                      {hex(0x6EC8C0), hex(0xF2F0E8)}}};
  for (int n = 0; n < 3; ++n) {
    const float u = -0.22f + 0.22f * static_cast<float>(n),
                lean = 0.05f * static_cast<float>(n - 1);
    const float top = 1.0f - 0.08f * static_cast<float>(n % 2);
    f.ellipse(c, u + lean * 0.5f, top * 0.5f, 0.085f, top * 0.5f, -lean);
    c.apply_colour(colours[static_cast<std::size_t>(n)][0]);
    f.stroke(c, {{u + lean * 0.08f, 0.05f}, {u + lean * 0.95f, top * 0.95f}}, 0.018f, 0.012f);
    c.apply_colour(colours[static_cast<std::size_t>(n)][1]);
    f.ellipse(c, u + lean * 0.5f + 0.04f, top * 0.55f, 0.03f, top * 0.4f, -lean);
    c.apply_colour(white, 0.25f);
  }
  f.ellipse(c, 0, 0.01f, 0.38f, 0.035f);
  c.apply_colour(hex(0xC9AE7E), 0.9f);
}

void arch_bridge(raster& c, const frame& f, dice&) {
  // The single steel arch of two chords with its truss, the deck hung from it and the granite
  // pylons at both ends.
  const float span = 1.55f, deck = 0.42f;
  auto top = [&](float u) { return 0.14f + 0.86f * (1 - (u / span) * (u / span)); };
  auto low = [&](float u) {
    return 0.1f + 0.74f * (1 - (u / (span - 0.06f)) * (u / (span - 0.06f)));
  };
  const rgb steel = hex(0x5C6875);
  std::vector<point> upper, lower;
  for (int i = 0; i <= 40; ++i) {
    const float u = -span + 2 * span * static_cast<float>(i) / 40.0f;
    upper.push_back({u, top(u)});
    const float ul = std::clamp(u, -(span - 0.06f), span - 0.06f);
    lower.push_back({ul, std::max(0.1f, low(ul))});
  }
  c.add_stroke(f.map(upper), f.len(0.035f));
  c.add_stroke(f.map(lower), f.len(0.045f));
  // Panels: a post at each panel point and a diagonal across each panel.
  const int panels = 14;
  for (int i = 0; i <= panels; ++i) {
    const float u = -span + 0.06f + (2 * span - 0.12f) * static_cast<float>(i) / panels;
    f.stroke(c, {{u, std::max(0.1f, low(u))}, {u, top(u)}}, 0.014f);
    if (i < panels) {
      const float un = -span + 0.06f + (2 * span - 0.12f) * static_cast<float>(i + 1) / panels;
      const bool left = i < panels / 2;
      const float a = left ? u : un, b = left ? un : u;
      f.stroke(c, {{a, top(a)}, {b, std::max(0.1f, low(b))}}, 0.01f);
    }
    // Hangers from the lower chord to the deck.
    if (low(u) > deck + 0.02f) f.stroke(c, {{u, low(u)}, {u, deck}}, 0.008f);
  }
  c.apply_colour(steel);
  // The deck, running on to the shores beyond the pylons.
  f.rect(c, -2.4f, deck - 0.05f, 2.4f, deck);
  c.apply_colour(hex(0x4A5562));
  f.rect(c, -2.4f, deck - 0.015f, 2.4f, deck);
  c.apply_colour(hex(0x7D8894));
  for (float u = -2.35f; u <= 2.4f; u += 0.2f) {
    if (std::abs(u) < span + 0.25f) continue;
    f.rect(c, u - 0.025f, 0, u + 0.025f, deck - 0.05f);
  }
  c.apply_colour(hex(0x6E7782));
  // Two pylons at each end.
  for (const float side : {-1.0f, 1.0f}) {
    for (const float off : {0.0f, 0.3f}) {
      const float u = side * (span + 0.05f + off);
      c.add_polygon(f.pts({{u - 0.1f, 0},
                           {u + 0.1f, 0},
                           {u + 0.085f, 0.74f},
                           {u + 0.06f, 0.8f},
                           {u - 0.06f, 0.8f},
                           {u - 0.085f, 0.74f}}));
      c.apply_paint(vertical(f.sy(0.8f), hex(0xE8DCC4), f.sy(0), hex(0xB8A888)));
      f.rect(c, u - 0.09f, 0.7f, u + 0.09f, 0.73f);
      f.rect(c, u + 0.03f, 0, u + 0.1f, 0.74f);
      c.apply_colour(hex(0x8F7F66), 0.35f);
    }
  }
}

void cantilever_bridge(raster& c, const frame& f, dice&) {
  // A steel cantilever bridge across a river: two piers, each carrying a tall truss that reaches
  // out both ways, the arms meeting low in the middle of the span; the deck runs through.
  const float deck = 0.34f;
  // The top chord: up from the banks to the two peaks over the piers, down to the middle.
  const std::vector<point> chord = {{-1.7f, deck},  {-0.62f, 1.0f}, {-0.08f, 0.56f},
                                    {0.08f, 0.56f}, {0.62f, 1.0f},  {1.7f, deck}};
  auto top = [&](float u) {
    for (std::size_t k = 1; k < chord.size(); ++k) {
      if (u <= chord[k].x) {
        const float t = (u - chord[k - 1].x) / (chord[k].x - chord[k - 1].x);
        return chord[k - 1].y + (chord[k].y - chord[k - 1].y) * t;
      }
    }
    return chord.back().y;
  };
  auto bottom = [&](float u) {
    const float a = std::abs(u);
    return a > 0.62f ? deck - 0.1f + 0.1f * (a - 0.62f) / 1.08f
                     : deck - 0.1f - 0.06f * (1 - a / 0.62f);
  };
  const rgb steel = hex(0x2E4258);
  c.add_stroke(f.map(chord), f.len(0.03f));
  const int panels = 20;
  for (int i = 0; i <= panels; ++i) {
    const float u = -1.7f + 3.4f * static_cast<float>(i) / panels;
    f.stroke(c, {{u, bottom(u)}, {u, top(u)}}, 0.012f);
    if (i < panels) {
      const float un = -1.7f + 3.4f * static_cast<float>(i + 1) / panels;
      f.stroke(c, {{u, top(u)}, {un, bottom(un)}}, 0.009f);
      f.stroke(c, {{u, bottom(u)}, {un, top(un)}}, 0.009f);
    }
  }
  c.apply_colour(steel);
  std::vector<point> lower;
  for (int i = 0; i <= 40; ++i) {
    const float u = -1.7f + 3.4f * static_cast<float>(i) / 40.0f;
    lower.push_back({u, bottom(u)});
  }
  c.add_stroke(f.map(lower), f.len(0.03f));
  f.rect(c, -2.2f, deck - 0.04f, 2.2f, deck);
  c.apply_colour(hex(0x3E5670));
  // The piers in the river and the approaches on the banks.
  for (const float u : {-0.62f, 0.62f}) {
    c.add_polygon(f.pts(
        {{u - 0.09f, 0}, {u + 0.09f, 0}, {u + 0.06f, deck - 0.1f}, {u - 0.06f, deck - 0.1f}}));
  }
  for (const float u : {-2.0f, -1.8f, 1.8f, 2.0f}) f.rect(c, u - 0.03f, 0, u + 0.03f, deck - 0.04f);
  c.apply_paint(vertical(f.sy(deck), hex(0xC8C0B0), f.sy(0), hex(0x8E8678)));
}

void opera_house(raster& c, const frame& f, dice&) {
  // The podium, then three groups of shells, each group's shells rising one behind the other.
  c.add_polygon(f.pts({{-1.45f, 0}, {1.45f, 0}, {1.4f, 0.2f}, {-1.4f, 0.2f}}));
  c.apply_paint(vertical(f.sy(0.2f), hex(0xD2B48E), f.sy(0), hex(0xA4825E)));
  for (float v = 0.03f; v < 0.19f; v += 0.04f) f.rect(c, -1.42f, v, 1.42f, v + 0.008f);
  c.apply_colour(hex(0x8E6E4E), 0.5f);
  struct shell {
    float base0, base1, tip_u, tip_v;
  };
  auto draw_shell = [&](const shell& s) {
    std::vector<point> out;
    // The front edge bows forward to the tip; the back falls in a long curve.
    for (int i = 0; i <= 16; ++i) {
      const float t = static_cast<float>(i) / 16.0f;
      const float u =
          s.base0 + (s.tip_u - s.base0) * t - 0.12f * std::sin(t * pi) * (s.tip_v - 0.2f);
      const float v = 0.2f + (s.tip_v - 0.2f) * std::pow(t, 0.85f);
      out.push_back({u, v});
    }
    for (int i = 1; i <= 16; ++i) {
      const float t = static_cast<float>(i) / 16.0f;
      const float u = s.tip_u + (s.base1 - s.tip_u) * t;
      const float v =
          0.2f + (s.tip_v - 0.2f) * (1 - t * t) + 0.1f * std::sin(t * pi) * (s.tip_v - 0.2f);
      out.push_back({u, v});
    }
    c.add_polygon(f.map(out));
    c.apply_paint(vertical(f.sy(s.tip_v), hex(0xFFFFFF), f.sy(0.2f), hex(0xE4E0D8)));
    // The ribbed tiles catch a little shade along the back.
    std::vector<point> rim;
    for (int i = 0; i <= 12; ++i) {
      const float t = static_cast<float>(i) / 12.0f;
      rim.push_back(
          {s.tip_u + (s.base1 - s.tip_u) * t,
           0.2f + (s.tip_v - 0.2f) * (1 - t * t) + 0.1f * std::sin(t * pi) * (s.tip_v - 0.2f)});
    }
    c.add_stroke(f.map(rim), f.len(0.02f));
    c.apply_colour(hex(0xB9B6B0), 0.6f);
    // The glass wall filling the mouth of the shell.
    c.add_polygon(f.pts({{s.base0, 0.2f},
                         {s.base0 + (s.tip_u - s.base0) * 0.35f, 0.2f + (s.tip_v - 0.2f) * 0.32f},
                         {s.base0 + (s.base1 - s.base0) * 0.4f, 0.2f}}));
    c.apply_colour(hex(0x9A7A5A), 0.65f);
  };
  // The smaller hall on the right, behind, then the concert hall in front on the left.
  for (const shell& s : {shell{0.55f, 1.35f, 0.6f, 0.7f}, shell{0.35f, 1.05f, 0.35f, 0.82f},
                         shell{0.15f, 0.72f, 0.12f, 0.72f}}) {
    draw_shell(s);
  }
  for (const shell& s :
       {shell{-0.25f, 0.6f, -0.2f, 0.88f}, shell{-0.55f, 0.3f, -0.55f, 1.0f},
        shell{-0.85f, -0.05f, -0.88f, 0.86f}, shell{-1.25f, -0.55f, -1.25f, 0.62f}}) {
    draw_shell(s);
  }
}

void emu(raster& c, const frame& f, dice& d) {
  ground_shadow(c, f, 0.4f);
  const rgb leg = hex(0x6B5A4A);
  // Striding legs, the back one first; the joint half way down is the ankle, so it bends back.
  f.stroke(c, {{-0.05f, 0.5f}, {-0.22f, 0.27f}, {-0.24f, 0.03f}}, 0.05f, 0.03f);
  f.stroke(c, {{-0.24f, 0.03f}, {-0.32f, 0.0f}}, 0.025f);
  f.stroke(c, {{-0.24f, 0.03f}, {-0.18f, 0.0f}}, 0.02f);
  c.apply_colour(mix(leg, hex(0x2A2420), 0.35f));
  f.stroke(c, {{0.08f, 0.5f}, {0.05f, 0.26f}, {0.26f, 0.02f}}, 0.055f, 0.032f);
  f.stroke(c, {{0.26f, 0.02f}, {0.35f, 0.0f}}, 0.025f);
  f.stroke(c, {{0.26f, 0.02f}, {0.2f, 0.0f}}, 0.02f);
  c.apply_colour(leg);
  // The shaggy body, its feathers hanging in a fringe.
  f.ellipse(c, -0.02f, 0.6f, 0.34f, 0.19f, 0.12f);
  for (int i = 0; i < 26; ++i) {
    const float u = d.roll(-0.34f, 0.28f);
    const float v = 0.52f - 0.1f * (1 - std::abs(u) / 0.34f) + d.roll(-0.02f, 0.02f);
    f.stroke(c, {{u, v + 0.06f}, {u - 0.03f, v - 0.08f}}, 0.035f, 0.008f);
  }
  f.stroke(c, {{-0.33f, 0.63f}, {-0.42f, 0.5f}}, 0.06f, 0.01f);
  c.apply_paint(vertical(f.sy(0.8f), hex(0x6E5A46), f.sy(0.38f), hex(0x3E3028)));
  for (int i = 0; i < 30; ++i) {
    const float u = d.roll(-0.3f, 0.25f), v = d.roll(0.5f, 0.75f);
    f.stroke(c, {{u, v}, {u - 0.04f, v - 0.05f}}, 0.008f, 0.003f);
  }
  c.apply_colour(hex(0x9A8468), 0.7f);
  // The neck rises from dark feathers into bare blue-grey skin, then the small head and beak.
  f.stroke(c, {{0.22f, 0.66f}, {0.3f, 0.78f}, {0.31f, 0.9f}, {0.33f, 0.97f}}, 0.09f, 0.05f);
  c.apply_colour(hex(0x4A3C30));
  f.stroke(c, {{0.29f, 0.8f}, {0.31f, 0.9f}, {0.33f, 0.97f}}, 0.045f, 0.04f);
  c.apply_colour(hex(0x7A8CA8));
  f.ellipse(c, 0.355f, 0.985f, 0.06f, 0.042f, -0.1f);
  c.apply_colour(hex(0x3E342C));
  c.add_polygon(f.pts({{0.39f, 1.0f}, {0.47f, 0.975f}, {0.39f, 0.96f}}));
  c.apply_colour(hex(0x2E2620));
  f.disc(c, 0.37f, 0.995f, 0.011f);
  c.apply_colour(hex(0xB0502A));
}

void tasmanian_devil(raster& c, const frame& f, dice&) {
  ground_shadow(c, f, 0.8f, 0.3f);
  const rgb fur = hex(0x1E1B1E);
  // The stocky body, higher at the rump, and the thick tail.
  f.stroke(c, {{-0.62f, 0.58f}, {-0.85f, 0.5f}, {-1.0f, 0.36f}}, 0.14f, 0.06f);
  f.ellipse(c, -0.15f, 0.5f, 0.55f, 0.3f, -0.05f);
  // Short strong legs.
  for (const float u : {-0.5f, -0.3f, 0.22f, 0.38f}) {
    f.stroke(c, {{u, 0.4f}, {u + 0.02f, 0.05f}}, 0.13f, 0.1f);
    f.ellipse(c, u + 0.06f, 0.035f, 0.09f, 0.04f);
  }
  // The broad head, low and forward.
  f.ellipse(c, 0.5f, 0.55f, 0.28f, 0.25f, -0.15f);
  f.ellipse(c, 0.72f, 0.46f, 0.17f, 0.12f, -0.25f);
  f.ellipse(c, 0.33f, 0.78f, 0.09f, 0.1f, 0.4f);
  f.ellipse(c, 0.52f, 0.8f, 0.08f, 0.1f, -0.2f);
  c.apply_colour(fur);
  c.glow(f.at(-0.2f, 0.68f).x, f.at(-0.2f, 0.68f).y, f.len(0.5f), f.len(0.12f), hex(0x6A6070),
         0.35f);
  // Red-pink ears, the white blaze across the chest, the pink gape with its teeth.
  f.ellipse(c, 0.34f, 0.8f, 0.045f, 0.06f, 0.4f);
  f.ellipse(c, 0.53f, 0.82f, 0.04f, 0.055f, -0.2f);
  c.apply_colour(hex(0xC8606A));
  f.stroke(c, {{0.2f, 0.72f}, {0.27f, 0.55f}, {0.28f, 0.36f}}, 0.06f, 0.04f);
  c.apply_colour(hex(0xF2EEE6));
  c.add_polygon(f.pts({{0.58f, 0.44f}, {0.9f, 0.48f}, {0.86f, 0.36f}, {0.62f, 0.38f}}));
  c.apply_colour(hex(0xB8404C));
  for (const float u : {0.66f, 0.74f, 0.82f}) {
    c.add_polygon(f.pts({{u, 0.465f}, {u + 0.03f, 0.47f}, {u + 0.015f, 0.43f}}));
    c.add_polygon(f.pts({{u, 0.375f}, {u + 0.03f, 0.375f}, {u + 0.015f, 0.41f}}));
  }
  c.apply_colour(white);
  f.disc(c, 0.88f, 0.5f, 0.035f);
  c.apply_colour(hex(0xC27A86));
  f.disc(c, 0.6f, 0.62f, 0.03f);
  c.apply_colour(hex(0x0A080A));
  f.disc(c, 0.61f, 0.63f, 0.009f);
  c.apply_colour(white, 0.9f);
}

void quokka(raster& c, const frame& f, dice& d) {
  ground_shadow(c, f, 0.32f);
  const rgb fur = hex(0x8A7458), belly = hex(0xBCA585);
  // Sitting up on its haunches: feet, body, tail, the round head with its little ears.
  f.ellipse(c, -0.08f, 0.04f, 0.18f, 0.05f);
  f.ellipse(c, 0.12f, 0.04f, 0.16f, 0.05f);
  f.stroke(c, {{-0.2f, 0.12f}, {-0.38f, 0.05f}, {-0.55f, 0.03f}}, 0.07f, 0.025f);
  f.ellipse(c, 0, 0.33f, 0.27f, 0.32f);
  f.ellipse(c, 0.04f, 0.75f, 0.21f, 0.17f);
  f.ellipse(c, 0.16f, 0.71f, 0.1f, 0.08f);
  f.disc(c, -0.1f, 0.9f, 0.05f);
  f.disc(c, 0.14f, 0.915f, 0.05f);
  c.apply_paint(vertical(f.sy(1), mix(fur, white, 0.1f), f.sy(0), mix(fur, hex(0x3A2E22), 0.3f)));
  for (int i = 0; i < 60; ++i) {
    const float a = d.roll(0, 2 * pi), r = d.roll(0.05f, 0.26f);
    const float u = std::cos(a) * r, v = 0.35f + std::sin(a) * r * 1.15f;
    f.stroke(c, {{u, v}, {u + 0.015f, v - 0.03f}}, 0.008f, 0.002f);
  }
  c.apply_colour(hex(0x5E4C38), 0.5f);
  f.ellipse(c, 0.05f, 0.32f, 0.16f, 0.24f);
  f.ellipse(c, 0.1f, 0.7f, 0.12f, 0.08f);
  c.apply_colour(belly);
  f.disc(c, -0.1f, 0.9f, 0.025f);
  f.disc(c, 0.14f, 0.915f, 0.025f);
  c.apply_colour(hex(0x5A4032));
  // Forepaws held at the chest.
  f.ellipse(c, -0.02f, 0.5f, 0.05f, 0.035f, 0.3f);
  f.ellipse(c, 0.12f, 0.5f, 0.05f, 0.035f, -0.3f);
  c.apply_colour(hex(0x6A563E));
  // The face: dark eyes, a black nose and the upturned mouth it is known for.
  f.disc(c, -0.03f, 0.79f, 0.026f);
  f.disc(c, 0.13f, 0.8f, 0.026f);
  f.ellipse(c, 0.2f, 0.72f, 0.035f, 0.025f);
  c.apply_colour(hex(0x1A1410));
  f.stroke(c, {{0.1f, 0.665f}, {0.16f, 0.65f}, {0.22f, 0.675f}}, 0.012f);
  c.apply_colour(hex(0x3A2A20));
  f.disc(c, -0.02f, 0.8f, 0.009f);
  f.disc(c, 0.14f, 0.81f, 0.009f);
  c.apply_colour(white, 0.9f);
}

void koala(raster& c, const frame& f, dice& d) {
  // Hugging the pale trunk of a gum in its fork: the grey body, the big fringed ears, the broad
  // dark nose, and a spray of gum leaves by its head.
  ground_shadow(c, f, 0.14f, 0.2f);
  f.stroke(c, {{0.05f, 0}, {0.02f, 0.5f}, {0.06f, 1.0f}}, 0.16f, 0.12f);
  f.stroke(c, {{0.03f, 0.62f}, {0.28f, 0.9f}, {0.36f, 1.0f}}, 0.07f, 0.04f);
  c.apply_paint(vertical(f.sy(1), hex(0xEDE6DA), f.sy(0), hex(0xC9BCA8)));
  for (int i = 0; i < 9; ++i) {
    const float v = d.roll(0.05f, 0.95f);
    f.stroke(c, {{0.0f, v}, {0.02f, v + d.roll(0.04f, 0.1f)}}, 0.012f);
  }
  c.apply_colour(hex(0xB0A28E), 0.6f);
  for (int i = 0; i < 9; ++i) {
    const float a = -0.2f + static_cast<float>(i) * 0.22f;
    const point base{0.3f, 0.93f};
    const point tip{base.x + std::cos(a) * 0.16f, base.y + std::sin(a) * 0.1f - 0.05f};
    const point mid = f.at((base.x + tip.x) / 2, (base.y + tip.y) / 2);
    const float angle = std::atan2(tip.y - base.y, tip.x - base.x);
    c.add_ellipse(mid.x, mid.y, f.len(0.085f), f.len(0.022f), f.flip ? angle : -angle);
  }
  c.apply_colour(hex(0x6E8C6A));
  const rgb fur = hex(0x8E9098), pale = hex(0xD8D8DC);
  // Body and the far arm and leg round the trunk.
  f.ellipse(c, -0.14f, 0.42f, 0.2f, 0.26f, 0.1f);
  f.stroke(c, {{-0.05f, 0.55f}, {0.1f, 0.6f}}, 0.09f, 0.07f);
  f.stroke(c, {{-0.1f, 0.22f}, {0.08f, 0.24f}}, 0.1f, 0.08f);
  // The head, with its ears.
  f.ellipse(c, -0.08f, 0.74f, 0.15f, 0.13f);
  f.disc(c, -0.22f, 0.83f, 0.08f);
  f.disc(c, 0.07f, 0.84f, 0.075f);
  c.apply_paint(
      vertical(f.sy(0.92f), mix(fur, white, 0.15f), f.sy(0.16f), mix(fur, hex(0x3A3A44), 0.2f)));
  f.disc(c, -0.22f, 0.83f, 0.05f);
  f.disc(c, 0.07f, 0.84f, 0.045f);
  f.ellipse(c, -0.1f, 0.38f, 0.1f, 0.16f, 0.1f);
  c.apply_colour(pale);
  // Claws over the bark.
  for (const float v : {0.58f, 0.26f}) {
    for (int k = 0; k < 3; ++k)
      f.stroke(c,
               {{0.1f, v - 0.02f + 0.02f * static_cast<float>(k)},
                {0.13f, v - 0.03f + 0.02f * static_cast<float>(k)}},
               0.008f);
  }
  c.apply_colour(hex(0x3A3A40));
  // The broad nose and the small dark eyes.
  f.ellipse(c, -0.03f, 0.71f, 0.04f, 0.055f);
  c.apply_colour(hex(0x2A2A30));
  f.disc(c, -0.1f, 0.77f, 0.014f);
  f.disc(c, 0.03f, 0.78f, 0.014f);
  c.apply_colour(hex(0x15151A));
  f.disc(c, -0.04f, 0.74f, 0.008f);
  c.apply_colour(white, 0.6f);
}

void black_swan(raster& c, const frame& f, dice&) {
  // Afloat: the body with its crimped back feathers, the long neck in an S, the red bill.
  f.ellipse(c, 0, -0.02f, 0.55f, 0.04f);
  c.apply_colour(hex(0x1A3A5A), 0.35f);
  f.ellipse(c, -0.05f, 0.2f, 0.45f, 0.18f);
  c.add_polygon(f.pts({{-0.42f, 0.22f}, {-0.56f, 0.36f}, {-0.3f, 0.32f}}));
  for (const float u : {-0.32f, -0.18f, -0.04f}) f.ellipse(c, u, 0.34f, 0.09f, 0.045f, 0.5f);
  f.stroke(c, {{0.3f, 0.26f}, {0.4f, 0.45f}, {0.32f, 0.65f}, {0.3f, 0.82f}, {0.38f, 0.93f}}, 0.09f,
           0.055f);
  f.ellipse(c, 0.42f, 0.93f, 0.075f, 0.05f, -0.2f);
  c.apply_colour(hex(0x16161C));
  c.glow(f.at(-0.1f, 0.3f).x, f.at(-0.1f, 0.3f).y, f.len(0.35f), f.len(0.1f), hex(0x7A7A90), 0.3f);
  c.add_polygon(f.pts({{0.47f, 0.95f}, {0.64f, 0.88f}, {0.62f, 0.86f}, {0.46f, 0.9f}}));
  c.apply_colour(hex(0xD03A3A));
  f.stroke(c, {{0.58f, 0.875f}, {0.6f, 0.905f}}, 0.012f);
  c.apply_colour(white, 0.9f);
  f.disc(c, 0.43f, 0.95f, 0.012f);
  c.apply_colour(hex(0xE04A3A));
}

void golden_wattle(raster& c, const frame& f, dice& d) {
  // A spray: the stem, the long narrow leaves, and clusters of fluffy golden balls.
  f.stroke(c, {{0, 0}, {0.05f, 0.35f}, {0.0f, 0.7f}, {0.08f, 1.0f}}, 0.03f, 0.012f);
  std::vector<std::pair<point, point>> twigs;
  for (int i = 0; i < 9; ++i) {
    const float t = 0.25f + 0.75f * static_cast<float>(i) / 9.0f;
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const point from{0.04f * std::sin(t * 6), t};
    const point to{from.x + side * d.roll(0.22f, 0.38f) * (1.1f - t * 0.5f),
                   t + d.roll(0.05f, 0.16f)};
    f.stroke(c, {from, to}, 0.012f, 0.006f);
    twigs.emplace_back(from, to);
  }
  c.apply_colour(hex(0x6E6A3A));
  for (int i = 0; i < 12; ++i) {
    const float t = d.roll(0.05f, 0.95f);
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const float a = side * d.roll(0.35f, 0.9f);
    const float len = d.roll(0.18f, 0.28f);
    const point base{0.04f * std::sin(t * 6), t};
    const point mid{base.x + std::sin(a) * len * 0.5f, base.y + std::cos(a) * len * 0.5f};
    const point p = f.at(mid.x, mid.y);
    c.add_ellipse(p.x, p.y, f.len(len * 0.5f), f.len(0.03f), f.flip ? a - pi / 2 : pi / 2 - a);
  }
  c.apply_paint(vertical(f.sy(1), hex(0x7FA046), f.sy(0), hex(0x4F7232)));
  std::vector<point> balls;
  for (const auto& [from, to] : twigs) {
    for (int k = 0; k < 7; ++k) {
      const float t = 0.3f + 0.7f * static_cast<float>(k) / 6.0f;
      balls.push_back({from.x + (to.x - from.x) * t + d.roll(-0.03f, 0.03f),
                       from.y + (to.y - from.y) * t + d.roll(-0.03f, 0.03f)});
    }
  }
  for (int k = 0; k < 5; ++k)
    balls.push_back({0.08f + d.roll(-0.05f, 0.05f), 0.94f + d.roll(-0.06f, 0.06f)});
  for (const point& b : balls) f.disc(c, b.x + 0.005f, b.y - 0.006f, 0.029f);
  c.apply_colour(hex(0xC98E00));
  for (const point& b : balls) {
    for (int k = 0; k < 9; ++k) {
      const float a = static_cast<float>(k) * 2 * pi / 9;
      f.disc(c, b.x + std::cos(a) * 0.017f, b.y + std::sin(a) * 0.017f, 0.01f);
    }
    f.disc(c, b.x, b.y, 0.021f);
  }
  c.apply_colour(hex(0xF5C400));
  for (const point& b : balls) f.disc(c, b.x - 0.007f, b.y + 0.008f, 0.009f);
  c.apply_colour(hex(0xFFE766), 0.8f);
}

void waratah(raster& c, const frame& f, dice& d) {
  // The stem with its toothed leaves, then the flower: a ring of red bracts around a dome of
  // small curved florets.
  f.stroke(c, {{0, 0}, {0.03f, 0.3f}, {0, 0.58f}}, 0.035f, 0.025f);
  c.apply_colour(hex(0x4E6A34));
  for (const auto& [v, side, len] : std::array<std::array<float, 3>, 4>{
           {{0.12f, 1, 0.42f}, {0.2f, -1, 0.4f}, {0.34f, 1, 0.34f}, {0.4f, -1, 0.3f}}}) {
    std::vector<point> leaf;
    const int teeth = 7;
    for (int i = 0; i <= teeth * 2; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(teeth * 2);
      const float w = 0.06f * std::sin(t * pi) + (i % 2 == 1 ? 0.02f : 0.0f);
      leaf.push_back({side * (0.02f + len * t), v + len * t * 0.45f + w});
    }
    for (int i = teeth * 2; i >= 0; --i) {
      const float t = static_cast<float>(i) / static_cast<float>(teeth * 2);
      leaf.push_back({side * (0.02f + len * t), v + len * t * 0.45f - 0.045f * std::sin(t * pi)});
    }
    c.add_polygon(f.map(leaf));
  }
  c.apply_paint(vertical(f.sy(0.6f), hex(0x5F8A44), f.sy(0), hex(0x3E5A2C)));
  // Broad pointed bracts, the outer ones bending down, in a collar under the head.
  for (int i = 0; i < 9; ++i) {
    const float t = static_cast<float>(i) / 8.0f;
    const float u = -0.3f + 0.6f * t;
    const float droop = 0.1f * std::abs(2 * t - 1);
    c.add_polygon(f.pts({{u * 0.35f - 0.05f, 0.62f},
                         {u * 0.35f + 0.05f, 0.62f},
                         {u * 1.15f + 0.02f, 0.6f - droop},
                         {u * 1.2f, 0.56f - droop * 1.4f},
                         {u * 1.1f - 0.03f, 0.58f - droop}}));
  }
  c.apply_paint(vertical(f.sy(0.64f), hex(0xD8283A), f.sy(0.42f), hex(0x9A1424)));
  c.add_polygon(f.map(dome(-0.2f, 0.2f, 0.34f, 1.9f, 0.6f)));
  c.apply_paint(vertical(f.sy(0.98f), hex(0xE03A48), f.sy(0.58f), hex(0xA81828)));
  for (int row = 0; row < 7; ++row) {
    const float v = 0.63f + 0.045f * static_cast<float>(row);
    const float half =
        0.19f * std::pow(std::max(0.0f, 1 - std::pow((v - 0.6f) / 0.34f, 1.9f)), 1 / 1.9f);
    const int n = std::max(2, static_cast<int>(half / 0.035f));
    for (int k = 0; k <= n; ++k) {
      const float u = -half + 2 * half * static_cast<float>(k) / static_cast<float>(n) +
                      d.roll(-0.008f, 0.008f);
      f.stroke(c, {{u, v - 0.015f}, {u + 0.01f, v + 0.02f}, {u + 0.025f, v + 0.025f}}, 0.014f,
               0.008f);
    }
  }
  c.apply_colour(hex(0xF26A72), 0.9f);
}

void boab(raster& c, const frame& f, dice& d) {
  ground_shadow(c, f, 0.55f);
  // Bare crooked branches over the swollen bottle of a trunk.
  const rgb bark = hex(0x9E8E7A);
  std::vector<point> tips;
  for (int i = 0; i < 7; ++i) {
    const float t = static_cast<float>(i) / 6.0f;
    const float a = -1.1f + 2.2f * t + d.roll(-0.1f, 0.1f);
    const point base{(t - 0.5f) * 0.14f, 0.6f};
    const point mid{base.x + std::sin(a) * 0.16f, 0.6f + std::cos(a) * 0.14f + 0.04f};
    const point tip{mid.x + std::sin(a * 1.3f) * d.roll(0.14f, 0.22f), mid.y + d.roll(0.1f, 0.22f)};
    f.stroke(c, {base, mid, tip}, 0.06f, 0.015f);
    f.stroke(c, {mid, {mid.x + std::sin(a) * 0.1f + 0.04f, mid.y + 0.05f}}, 0.02f, 0.008f);
    tips.push_back(tip);
  }
  c.apply_colour(mix(bark, hex(0x5A4A3C), 0.25f));
  std::vector<point> trunk;
  for (int i = 0; i <= 20; ++i) {
    const float v = 0.64f * static_cast<float>(i) / 20.0f;
    const float t = v / 0.64f;
    const float half = 0.2f + 0.1f * std::sin(t * pi * 0.8f + 0.25f) - 0.16f * std::pow(t, 1.6f);
    trunk.push_back({half, v});
  }
  for (int i = 20; i >= 0; --i) {
    const float v = 0.64f * static_cast<float>(i) / 20.0f;
    const float t = v / 0.64f;
    const float half = 0.2f + 0.1f * std::sin(t * pi * 0.8f + 0.25f) - 0.16f * std::pow(t, 1.6f);
    trunk.push_back({-half, v});
  }
  c.add_polygon(f.map(trunk));
  const point left = f.at(-0.3f, 0), right = f.at(0.3f, 0);
  c.apply_paint([=](float x, float) {
    const float t = clamp01((x - std::min(left.x, right.x)) / std::abs(right.x - left.x));
    return ramp({{0, hex(0x8A7A68)}, {0.35f, hex(0xB9AA94)}, {1, hex(0x6E604F)}}, t);
  });
  for (int i = 0; i < 8; ++i) {
    const float u = d.roll(-0.2f, 0.2f);
    f.stroke(c, {{u, 0.05f}, {u * 0.9f, 0.3f}, {u * 0.5f, 0.55f}}, 0.01f, 0.004f);
  }
  c.apply_colour(hex(0x6A5A4A), 0.4f);
  // A few leaves still on at the start of the dry.
  for (const point& tip : tips) {
    for (int k = 0; k < 3; ++k)
      f.ellipse(c, tip.x + d.roll(-0.05f, 0.05f), tip.y + d.roll(-0.03f, 0.04f), 0.04f, 0.02f,
                d.roll(-1, 1));
  }
  c.apply_colour(hex(0x7C9A48), 0.9f);
}

void coat_of_arms(raster& c, const frame& f, dice& d) {
  // The shield of the six states' badges under the gold seven-pointed star on its wreath, sprays
  // of wattle beneath, and the emu holding it up on one side.
  const point foot = f.at(0.62f, 0.05f);
  emu(c, frame{foot.x, foot.y, f.len(0.7f), !f.flip}, d);
  std::vector<point> shield = {{-0.3f, 0.85f}, {0.3f, 0.85f}, {0.3f, 0.45f}};
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    shield.push_back({0.3f * std::cos(t * pi), 0.45f - 0.22f * std::sin(t * pi)});
  }
  c.add_polygon(f.map(shield));
  c.apply_colour(hex(0xC9A227));
  // Each compartment is its rectangle within the shield's inner line, with soft edges.
  const std::array<rgb, 6> field = {hex(0xF4F1EA), hex(0x1F3F8A), hex(0xF4F1EA),
                                    hex(0xE2B833), hex(0xE2B833), hex(0xF4F1EA)};
  const point corner_a = f.at(-0.3f, 0.9f), corner_b = f.at(0.3f, 0.2f);
  for (int k = 0; k < 6; ++k) {
    const float u0 = -0.27f + 0.18f * static_cast<float>(k % 3), u1 = u0 + 0.18f;
    const float v0 = k < 3 ? 0.62f : 0.2f, v1 = k < 3 ? 0.818f : 0.62f;
    c.add_field(std::min(corner_a.x, corner_b.x), corner_a.y, std::max(corner_a.x, corner_b.x),
                corner_b.y, [&](float x, float y) {
                  const point q = f.uv({x, y});
                  float inside = std::min({q.x - u0, u1 - q.x, q.y - v0, v1 - q.y});
                  if (q.y < 0.458f) {
                    const float e =
                        std::sqrt((q.x / 0.27f) * (q.x / 0.27f) +
                                  ((0.458f - q.y) / 0.198f) * ((0.458f - q.y) / 0.198f));
                    inside = std::min(inside, (1 - e) * 0.198f);
                  }
                  return 0.5f + inside * f.s;
                });
    c.apply_colour(field[static_cast<std::size_t>(k)]);
  }
  // The badges, simply: a red cross, the Southern Cross, a blue cross, a shrike, a swan, a lion.
  f.rect(c, -0.21f, 0.7f, -0.15f, 0.73f);
  f.rect(c, -0.195f, 0.64f, -0.165f, 0.79f);
  c.apply_colour(hex(0xC8202E));
  for (const auto& s : std::array<point, 5>{
           {{0, 0.77f}, {0.03f, 0.68f}, {-0.04f, 0.72f}, {0.045f, 0.735f}, {0.01f, 0.7f}}})
    f.disc(c, s.x, s.y, 0.012f);
  c.apply_colour(white);
  f.rect(c, 0.15f, 0.7f, 0.21f, 0.73f);
  f.rect(c, 0.165f, 0.64f, 0.195f, 0.79f);
  c.apply_colour(hex(0x1F3F8A));
  // The shrike perched on its twig with wings spread, the swan afloat, each facing left.
  f.stroke(c, {{-0.25f, 0.38f}, {-0.11f, 0.4f}}, 0.008f);
  c.apply_colour(hex(0x6A4A2A));
  f.ellipse(c, -0.17f, 0.44f, 0.035f, 0.022f, 0.3f);
  f.disc(c, -0.205f, 0.47f, 0.014f);
  c.add_polygon(f.pts({{-0.16f, 0.45f}, {-0.21f, 0.53f}, {-0.13f, 0.47f}}));
  c.add_polygon(f.pts({{-0.15f, 0.44f}, {-0.1f, 0.5f}, {-0.12f, 0.44f}}));
  c.add_polygon(f.pts({{-0.14f, 0.43f}, {-0.1f, 0.39f}, {-0.11f, 0.43f}}));
  f.ellipse(c, 0.0f, 0.41f, 0.045f, 0.022f);
  f.stroke(c, {{-0.03f, 0.42f}, {-0.045f, 0.47f}, {-0.03f, 0.5f}, {-0.045f, 0.51f}}, 0.011f,
           0.008f);
  c.add_polygon(f.pts({{0.03f, 0.42f}, {0.06f, 0.45f}, {0.045f, 0.41f}}));
  c.apply_colour(hex(0x1A1A1A));
  f.ellipse(c, -0.175f, 0.44f, 0.016f, 0.008f, 0.3f);
  c.apply_colour(white);
  f.stroke(c, {{-0.05f, 0.51f}, {-0.065f, 0.505f}}, 0.006f);
  c.apply_colour(hex(0xC8202E));
  // The lion passant, facing left: walking, one forepaw raised, its tail curled over its back.
  const float lu = 0.18f, lv = 0.4f;
  f.ellipse(c, lu, lv + 0.045f, 0.045f, 0.02f);
  f.disc(c, lu - 0.045f, lv + 0.07f, 0.021f);
  f.ellipse(c, lu - 0.068f, lv + 0.066f, 0.012f, 0.009f);
  for (const float u : {lu + 0.035f, lu + 0.02f, lu - 0.03f})
    f.stroke(c, {{u, lv + 0.04f}, {u, lv + 0.004f}}, 0.01f, 0.008f);
  f.stroke(c, {{lu - 0.045f, lv + 0.045f}, {lu - 0.065f, lv + 0.035f}, {lu - 0.07f, lv + 0.05f}},
           0.009f, 0.007f);
  f.stroke(c,
           {{lu + 0.042f, lv + 0.05f},
            {lu + 0.066f, lv + 0.075f},
            {lu + 0.05f, lv + 0.1f},
            {lu + 0.035f, lv + 0.09f}},
           0.006f, 0.005f);
  f.disc(c, lu + 0.035f, lv + 0.09f, 0.009f);
  c.apply_colour(hex(0xC8202E));
  // Wreath and star.
  f.rect(c, -0.16f, 0.88f, 0.16f, 0.92f);
  c.apply_colour(hex(0x1F3F8A));
  for (float u = -0.14f; u < 0.15f; u += 0.08f) f.rect(c, u, 0.88f, u + 0.04f, 0.92f);
  c.apply_colour(hex(0xE2B833));
  const point star = f.at(0, 1.0f);
  c.add_polygon(raster::star_points(star.x, star.y, f.len(0.085f), f.len(0.04f), 7, -pi / 2));
  c.apply_colour(hex(0xE8B830));
  // Wattle along the foot.
  for (int i = 0; i < 14; ++i) {
    const float u = -0.45f + 0.9f * static_cast<float>(i) / 13.0f;
    f.ellipse(c, u, 0.12f + 0.03f * std::sin(static_cast<float>(i)), 0.06f, 0.016f,
              0.5f * std::sin(static_cast<float>(i) * 1.7f));
  }
  c.apply_colour(hex(0x5E8A3A));
  for (int i = 0; i < 18; ++i) f.disc(c, d.roll(-0.45f, 0.45f), d.roll(0.07f, 0.2f), 0.022f);
  c.apply_colour(hex(0xF2C200));
}

void banknotes(raster& c, const frame& f, dice&) {
  // Three polymer notes fanned out, each with its clear window.
  const std::array<std::array<rgb, 2>, 3> colours = {{{hex(0xC06A3E), hex(0xE8A070)},
                                                      {hex(0x3E78B8), hex(0x8CC0E8)},
                                                      {hex(0x9A5AB0), hex(0xD8A8E0)}}};
  for (int n = 0; n < 3; ++n) {
    const float a = (static_cast<float>(n) - 1) * 0.22f;
    const point mid{(static_cast<float>(n) - 1) * 0.22f, 0.5f + 0.04f * static_cast<float>(n)};
    auto at = [&](float u, float v) {
      return point{mid.x + u * std::cos(a) - v * std::sin(a),
                   mid.y + u * std::sin(a) + v * std::cos(a)};
    };
    auto box = [&](float u0, float v0, float u1, float v1) {
      return f.map({at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)});
    };
    c.add_polygon(box(-0.72f, -0.33f, 0.72f, 0.33f));
    const point p0 = f.at(at(-0.72f, 0).x, 0), p1 = f.at(at(0.72f, 0).x, 0);
    const rgb deep = colours[static_cast<std::size_t>(n)][0],
              pale = colours[static_cast<std::size_t>(n)][1];
    c.apply_paint([=](float x, float) {
      const float t = clamp01((x - std::min(p0.x, p1.x)) / std::max(1.0f, std::abs(p1.x - p0.x)));
      return mix(pale, deep, 0.3f + 0.5f * std::sin(t * pi));
    });
    c.add_polygon(box(-0.72f, -0.33f, 0.72f, -0.3f));
    c.add_polygon(box(-0.72f, 0.3f, 0.72f, 0.33f));
    c.apply_colour(mix(deep, hex(0x1A1A2A), 0.35f), 0.6f);
    // The portrait, the bands of fine print and the window that shows what lies behind.
    const point face = f.at(at(0.3f, 0.02f).x, at(0.3f, 0.02f).y);
    c.add_ellipse(face.x, face.y, f.len(0.14f), f.len(0.2f), f.flip ? -a : a);
    c.apply_colour(mix(deep, hex(0x1A1A2A), 0.3f), 0.55f);
    for (int k = 0; k < 4; ++k)
      c.add_polygon(box(-0.35f, -0.2f + 0.1f * static_cast<float>(k), 0.05f,
                        -0.18f + 0.1f * static_cast<float>(k)));
    c.apply_colour(white, 0.45f);
    c.add_polygon(box(-0.64f, -0.18f, -0.44f, 0.22f));
    c.apply_colour(hex(0xE8F4F8), 0.55f);
    c.add_polygon(box(-0.62f, -0.16f, -0.46f, 0.2f));
    c.apply_colour(hex(0xA8D8E8), 0.25f);
  }
}

// A square pastry block seen from above and in front: top, front and side faces.
void block(raster& c, const frame& f, float u, float v, float w, float h, float depth, rgb top,
           rgb front, rgb side) {
  c.add_polygon(f.pts({{u, v + h},
                       {u + w, v + h},
                       {u + w + depth, v + h + depth * 0.6f},
                       {u + depth, v + h + depth * 0.6f}}));
  c.apply_colour(top);
  c.add_polygon(f.pts({{u + w, v},
                       {u + w + depth, v + depth * 0.6f},
                       {u + w + depth, v + h + depth * 0.6f},
                       {u + w, v + h}}));
  c.apply_colour(side);
  f.rect(c, u, v, u + w, v + h);
  c.apply_colour(front);
}

// A round plate whose front rim is the foot; the frame it gives back stands food on the plate.
frame plate(raster& c, const frame& f, float half) {
  const frame on = f.raised(half * 0.3f - 0.1f);
  on.ellipse(c, 0.02f, 0.07f, half * 1.01f, half * 0.29f);
  c.apply_colour(hex(0x3A2A20), 0.2f);
  on.ellipse(c, 0, 0.1f, half, half * 0.3f);
  c.apply_colour(hex(0xF6F4F0));
  on.ellipse(c, 0, 0.11f, half * 0.75f, half * 0.21f);
  c.apply_colour(hex(0xE6E2DA));
  return on;
}

void lamingtons(raster& c, const frame& base, dice& d) {
  const frame f = plate(c, base, 0.95f);
  // Squares of sponge coated in chocolate and rolled in coconut; the one in front is cut open.
  const rgb top = hex(0x5A3420), front = hex(0x46281A), side = hex(0x361E14);
  block(c, f, -0.62f, 0.22f, 0.42f, 0.36f, 0.2f, top, front, side);
  block(c, f, -0.02f, 0.24f, 0.42f, 0.36f, 0.2f, top, front, side);
  block(c, f, -0.35f, 0.08f, 0.46f, 0.4f, 0.2f, top, front, side);
  f.rect(c, -0.32f, 0.11f, 0.08f, 0.45f);
  c.apply_paint(vertical(f.sy(0.45f), hex(0xF6DE94), f.sy(0.11f), hex(0xE8C470)));
  for (int i = 0; i < 20; ++i) f.disc(c, d.roll(-0.3f, 0.07f), d.roll(0.13f, 0.44f), 0.006f);
  c.apply_colour(hex(0xD0A858), 0.7f);
  // Coconut flakes everywhere but on the cut face.
  for (int i = 0; i < 520; ++i) {
    const float u = d.roll(-0.65f, 0.62f), v = d.roll(0.06f, 0.84f);
    if (u > -0.33f && u < 0.09f && v > 0.1f && v < 0.46f) continue;
    const point p = f.at(u, v);
    c.add_ellipse(p.x, p.y, f.len(0.009f), f.len(0.004f), d.roll(0, pi));
  }
  c.apply_colour(hex(0xFBF6EA), 0.85f);
}

void pavlova(raster& c, const frame& base, dice& d) {
  const frame f = plate(c, base, 1.0f);
  // The meringue: a low, wide round with a crisp cracked shell, its top heaped with whipped cream
  // and fruit.
  std::vector<point> shell = {{-0.72f, 0.16f}};
  for (int i = 0; i <= 20; ++i) {
    const float t = static_cast<float>(i) / 20.0f;
    shell.push_back({-0.72f + 1.44f * t, 0.38f + 0.025f * std::sin(t * 31)});
  }
  shell.push_back({0.72f, 0.16f});
  c.add_polygon(f.map(shell));
  f.ellipse(c, 0, 0.16f, 0.72f, 0.15f);
  c.apply_paint(vertical(f.sy(0.4f), hex(0xFBF1DC), f.sy(0.02f), hex(0xE6CFA4)));
  for (int i = 0; i < 22; ++i) {
    const float u = d.roll(-0.68f, 0.68f), v = d.roll(0.12f, 0.34f);
    f.stroke(c, {{u, v}, {u + d.roll(-0.05f, 0.05f), v - d.roll(0.03f, 0.07f)}}, 0.006f, 0.004f);
  }
  c.apply_colour(hex(0xC8A878), 0.6f);
  f.ellipse(c, 0, 0.4f, 0.7f, 0.15f);
  for (int i = 0; i < 12; ++i)
    f.ellipse(c, d.roll(-0.5f, 0.5f), d.roll(0.44f, 0.56f), d.roll(0.1f, 0.18f),
              d.roll(0.06f, 0.09f));
  c.apply_paint(vertical(f.sy(0.64f), hex(0xFFFFFF), f.sy(0.3f), hex(0xF2EEE4)));
  // Strawberries halved, kiwi fruit slices stood on edge, passionfruit pulp over it all.
  for (int i = 0; i < 5; ++i) {
    const float u = -0.44f + 0.22f * static_cast<float>(i) + d.roll(-0.03f, 0.03f);
    const float v = 0.55f + d.roll(-0.03f, 0.05f);
    c.add_polygon(f.pts({{u - 0.08f, v},
                         {u + 0.08f, v},
                         {u + 0.06f, v + 0.08f},
                         {u, v + 0.12f},
                         {u - 0.06f, v + 0.08f}}));
  }
  c.apply_colour(hex(0xD8283A));
  for (int i = 0; i < 4; ++i) {
    const float u = -0.33f + 0.22f * static_cast<float>(i),
                v = 0.6f + 0.04f * static_cast<float>(i % 2);
    f.ellipse(c, u, v, 0.07f, 0.07f);
  }
  c.apply_colour(hex(0x6E9E2A));
  for (int i = 0; i < 4; ++i) {
    const float u = -0.33f + 0.22f * static_cast<float>(i),
                v = 0.6f + 0.04f * static_cast<float>(i % 2);
    f.ellipse(c, u, v, 0.055f, 0.055f);
    c.apply_colour(hex(0x9CCB3E));
    f.ellipse(c, u, v, 0.02f, 0.02f);
    c.apply_colour(hex(0xEEF2C8));
    for (int k = 0; k < 9; ++k) {
      const float a = static_cast<float>(k) * 2 * pi / 9;
      f.disc(c, u + std::cos(a) * 0.035f, v + std::sin(a) * 0.035f, 0.006f);
    }
    c.apply_colour(hex(0x1A1A10));
  }
  for (int i = 0; i < 14; ++i) f.disc(c, d.roll(-0.45f, 0.45f), d.roll(0.46f, 0.6f), 0.022f);
  c.apply_colour(hex(0xF2B21E), 0.9f);
  for (int i = 0; i < 16; ++i) f.disc(c, d.roll(-0.45f, 0.45f), d.roll(0.46f, 0.6f), 0.008f);
  c.apply_colour(hex(0x201810));
}

void anzac_biscuits(raster& c, const frame& base, dice& d) {
  const frame f = plate(c, base, 1.0f);
  // Flat, craggy golden biscuits of oats and coconut, one leaning on the others.
  const std::array<std::array<float, 3>, 6> spots = {{{-0.45f, 0.22f, 0},
                                                      {0.05f, 0.2f, 0},
                                                      {0.5f, 0.24f, 0},
                                                      {-0.2f, 0.34f, 0},
                                                      {0.28f, 0.35f, 0},
                                                      {0.02f, 0.5f, 0.5f}}};
  for (const auto& s : spots) {
    const float tilt = s[2];
    f.ellipse(c, s[0], s[1] - 0.02f, 0.27f, 0.1f + tilt * 0.12f);
    c.apply_colour(hex(0x7A4A1C));
    f.ellipse(c, s[0], s[1], 0.26f, 0.09f + tilt * 0.12f);
    c.apply_colour(hex(0xC8842E));
    f.ellipse(c, s[0], s[1] + 0.01f, 0.22f, 0.07f + tilt * 0.1f);
    c.apply_colour(hex(0xD99A44));
    for (int k = 0; k < 26; ++k) {
      const float a = d.roll(0, 2 * pi), r = d.roll(0, 0.92f);
      const point p = f.at(s[0] + std::cos(a) * r * 0.22f,
                           s[1] + 0.01f + std::sin(a) * r * (0.07f + tilt * 0.1f));
      c.add_ellipse(p.x, p.y, f.len(0.022f), f.len(0.01f), d.roll(0, pi));
    }
    c.apply_colour(hex(0xEEC27A), 0.7f);
    for (int k = 0; k < 14; ++k) {
      const float a = d.roll(0, 2 * pi), r = d.roll(0, 0.9f);
      f.disc(c, s[0] + std::cos(a) * r * 0.22f,
             s[1] + 0.01f + std::sin(a) * r * (0.07f + tilt * 0.1f), 0.01f);
    }
    c.apply_colour(hex(0x8E561E), 0.6f);
  }
}

void tall_ship(raster& c, const frame& f, dice&) {
  // A square-rigged ship of three masts under sail, seen broadside.
  f.ellipse(c, 0, 0.0f, 0.65f, 0.03f);
  c.apply_colour(hex(0x1A3A5A), 0.3f);
  c.add_polygon(f.pts({{-0.55f, 0.2f},
                       {0.52f, 0.2f},
                       {0.66f, 0.24f},
                       {0.5f, 0.02f},
                       {-0.45f, 0.0f},
                       {-0.6f, 0.27f}}));
  c.apply_colour(hex(0x3A2618));
  f.stroke(c, {{-0.56f, 0.15f}, {0.56f, 0.15f}}, 0.025f);
  c.apply_colour(hex(0xD8B45A));
  f.stroke(c, {{-0.56f, 0.1f}, {0.53f, 0.1f}}, 0.012f);
  c.apply_colour(hex(0x1A120C));
  const std::array<std::array<float, 2>, 3> masts = {
      {{-0.3f, 0.82f}, {0.03f, 1.0f}, {0.33f, 0.86f}}};
  for (const auto& m : masts) f.stroke(c, {{m[0], 0.2f}, {m[0], m[1]}}, 0.02f, 0.012f);
  f.stroke(c, {{0.52f, 0.24f}, {0.85f, 0.42f}}, 0.018f, 0.01f);
  c.apply_colour(hex(0x4A3222));
  for (const auto& m : masts) {
    f.stroke(c, {{m[0], m[1] - 0.02f}, {-0.6f, 0.28f}}, 0.004f);
    f.stroke(c, {{m[0], m[1] - 0.02f}, {m[0] + 0.3f, 0.22f}}, 0.004f);
  }
  f.stroke(c, {{0.33f, 0.84f}, {0.84f, 0.42f}}, 0.004f);
  c.apply_colour(hex(0x2A2018), 0.6f);
  for (const auto& m : masts) {
    const float h = m[1] - 0.3f;
    for (int k = 0; k < 3; ++k) {
      const float v1 = 0.3f + h * (1 - static_cast<float>(k) / 3.0f) - 0.02f;
      const float v0 = v1 - h / 3.0f + 0.03f;
      const float half = 0.13f + 0.03f * static_cast<float>(k);
      std::vector<point> sail = {{m[0] - half * 0.85f, v1}, {m[0] + half * 0.85f, v1}};
      for (int i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        sail.push_back({m[0] + half - 2 * half * t, v0 - 0.03f * std::sin(t * pi)});
      }
      c.add_polygon(f.map(sail));
    }
  }
  c.add_polygon(f.pts({{0.56f, 0.3f}, {0.8f, 0.42f}, {0.36f, 0.8f}}));
  c.add_polygon(f.pts({{-0.33f, 0.3f}, {-0.33f, 0.7f}, {-0.58f, 0.3f}}));
  c.apply_paint(vertical(f.sy(1), hex(0xFFFBEF), f.sy(0.3f), hex(0xDCCFB2)));
  c.add_polygon(f.pts({{0.03f, 1.0f}, {0.16f, 0.98f}, {0.03f, 0.95f}}));
  c.apply_colour(hex(0xC8302E));
}

void ashes_urn(raster& c, const frame& f, dice&) {
  // The little terracotta urn on its plinth.
  f.rect(c, -0.32f, 0, 0.32f, 0.16f);
  c.apply_paint(vertical(f.sy(0.16f), hex(0x6A4028), f.sy(0), hex(0x3A2214)));
  f.rect(c, -0.36f, 0.14f, 0.36f, 0.18f);
  c.apply_colour(hex(0x7A4A2E));
  std::vector<point> profile;
  const std::array<point, 9> right = {{{0.12f, 0.18f},
                                       {0.1f, 0.24f},
                                       {0.2f, 0.36f},
                                       {0.24f, 0.5f},
                                       {0.2f, 0.66f},
                                       {0.1f, 0.74f},
                                       {0.11f, 0.8f},
                                       {0.15f, 0.83f},
                                       {0.05f, 0.86f}}};
  for (const point& p : right) profile.push_back(p);
  profile.push_back({0.03f, 0.95f});
  profile.push_back({-0.03f, 0.95f});
  for (auto it = right.rbegin(); it != right.rend(); ++it) profile.push_back({-it->x, it->y});
  c.add_polygon(f.map(profile));
  const point l = f.at(-0.24f, 0), r = f.at(0.24f, 0);
  c.apply_paint([=](float x, float) {
    const float t = clamp01((x - std::min(l.x, r.x)) / std::max(1.0f, std::abs(r.x - l.x)));
    return ramp({{0, hex(0x8A4E2A)}, {0.35f, hex(0xD49A68)}, {1, hex(0x6A3A1E)}}, t);
  });
  for (const float side : {-1.0f, 1.0f}) {
    f.stroke(
        c,
        {{side * 0.2f, 0.62f}, {side * 0.32f, 0.62f}, {side * 0.3f, 0.5f}, {side * 0.22f, 0.46f}},
        0.025f);
  }
  c.apply_colour(hex(0x7A4424));
}

void bushranger_helmet(raster& c, const frame& f, dice& d) {
  // The homemade iron helmet, a tall drum with a slit to see through, over its breastplate.
  c.add_polygon(f.pts(
      {{-0.5f, 0}, {0.5f, 0}, {0.44f, 0.32f}, {0.2f, 0.42f}, {-0.2f, 0.42f}, {-0.44f, 0.32f}}));
  const point l = f.at(-0.5f, 0), r = f.at(0.5f, 0);
  auto iron = [=](float x, float) {
    const float t = clamp01((x - std::min(l.x, r.x)) / std::max(1.0f, std::abs(r.x - l.x)));
    return ramp(
        {{0, hex(0x3E434A)}, {0.3f, hex(0x8A9098)}, {0.55f, hex(0x5E646C)}, {1, hex(0x2E3238)}}, t);
  };
  c.apply_paint(iron);
  c.add_polygon(f.pts({{-0.26f, 0.4f},
                       {0.26f, 0.4f},
                       {0.27f, 0.98f},
                       {0.2f, 1.0f},
                       {-0.2f, 1.0f},
                       {-0.27f, 0.98f}}));
  c.apply_paint(iron);
  f.rect(c, -0.2f, 0.66f, 0.2f, 0.72f);
  c.apply_colour(hex(0x0E0E12));
  f.rect(c, -0.27f, 0.4f, 0.27f, 0.45f);
  c.apply_colour(hex(0x2A2E34), 0.6f);
  for (int i = 0; i < 10; ++i) {
    const float u = -0.22f + 0.44f * static_cast<float>(i) / 9.0f;
    f.disc(c, u, 0.93f, 0.012f);
    f.disc(c, u, 0.5f, 0.012f);
  }
  for (int i = 0; i < 8; ++i) f.disc(c, d.roll(-0.4f, 0.4f), d.roll(0.05f, 0.3f), 0.01f);
  c.apply_colour(hex(0xA8AEB6), 0.8f);
  // Rust and hammer marks.
  for (int i = 0; i < 10; ++i)
    f.disc(c, d.roll(-0.22f, 0.22f), d.roll(0.45f, 0.95f), d.roll(0.008f, 0.018f));
  c.apply_colour(hex(0x7A4A2A), 0.15f);
}

void fireworks(raster& c, const frame& f, dice& d) {
  // Bursts of sparks; the drawing's height reaches the top of the highest burst.
  const std::array<std::array<float, 3>, 4> bursts = {
      {{-0.9f, 0.62f, 0.3f}, {0.0f, 0.72f, 0.28f}, {0.85f, 0.6f, 0.3f}, {-0.35f, 0.38f, 0.2f}}};
  const std::array<rgb, 4> colours = {hex(0xFFD166), hex(0xFF5A7A), hex(0x6AE0A0), hex(0x8AB8FF)};
  for (std::size_t b = 0; b < bursts.size(); ++b) {
    const auto& s = bursts[b];
    const point centre = f.at(s[0], s[1]);
    c.glow(centre.x, centre.y, f.len(s[2] * 1.3f), colours[b], 0.35f);
    const int rays = 22;
    for (int k = 0; k < rays; ++k) {
      const float a = 2 * pi * static_cast<float>(k) / rays + d.roll(-0.05f, 0.05f);
      const float r = s[2] * d.roll(0.8f, 1.0f);
      f.stroke(c,
               {{s[0] + std::cos(a) * r * 0.25f, s[1] + std::sin(a) * r * 0.25f},
                {s[0] + std::cos(a) * r, s[1] + std::sin(a) * r - 0.02f}},
               0.004f, 0.012f);
      f.disc(c, s[0] + std::cos(a) * r * 1.06f, s[1] + std::sin(a) * r * 1.06f - 0.03f, 0.011f);
    }
    c.apply_colour(colours[b]);
    f.disc(c, s[0], s[1], 0.03f);
    c.apply_colour(white, 0.9f);
    // The trail it climbed on.
    f.stroke(c, {{s[0] - 0.02f, 0.0f}, {s[0], s[1] - 0.1f}}, 0.003f, 0.006f);
    c.apply_colour(colours[b], 0.35f);
  }
}

void water_jet(raster& c, const frame& f, dice& d) {
  // A single plume shooting up from the lake, its spray drifting off with the wind.
  f.ellipse(c, 0, 0.0f, 0.12f, 0.02f);
  c.apply_colour(white, 0.8f);
  f.stroke(c, {{0, 0}, {0.0f, 0.5f}, {0.03f, 0.92f}}, 0.05f, 0.025f);
  c.apply_colour(white, 0.95f);
  for (int i = 0; i < 26; ++i) {
    const float t = d.roll(0.35f, 1.0f);
    f.disc(c, 0.03f + (1 - t) * 0.02f + d.roll(0, 0.25f) * (1.1f - t),
           t * 0.95f + d.roll(-0.05f, 0.05f), d.roll(0.03f, 0.08f));
  }
  c.apply_colour(hex(0xF4F8FA), 0.45f);
  const point top = f.at(0.12f, 0.85f);
  c.glow(top.x, top.y, f.len(0.3f), f.len(0.22f), white, 0.4f);
}

void salt_lake(raster& c, const frame& f, dice& d) {
  // A salt crust stretching away flat to the horizon, pink where the brine lies under it. Its
  // size is how far down the picture it comes from its foot.
  const float far_y = f.y - f.len(1), near_y = f.y;
  c.add_polygon(scenery::ridge(near_y, [&](float x) {
    return far_y + 3 * std::sin(x * 0.02f) + 2 * std::sin(x * 0.07f + 1);
  }));
  c.apply_paint(vertical_ramp(far_y, near_y,
                              {{0, hex(0xF2E4E4)}, {0.5f, hex(0xFAF6F0)}, {1, hex(0xEDE6DA)}}));
  for (int i = 0; i < 40; ++i) {
    const float y = d.roll(far_y + 6, near_y);
    const float t = (y - far_y) / std::max(1.0f, near_y - far_y);
    c.add_ellipse(d.roll(0, picture_width), y, 20 + 60 * t, 0.6f + 1.5f * t);
  }
  c.apply_colour(hex(0xE0B8BE), 0.5f);
  for (int i = 0; i < 30; ++i) {
    const float y = d.roll(far_y + 10, near_y);
    const float t = (y - far_y) / std::max(1.0f, near_y - far_y);
    const float x = d.roll(0, picture_width);
    c.add_stroke({{x, y}, {x + 10 + 30 * t, y + d.roll(-2, 2) * t}, {x + 20 + 50 * t, y + 3 * t}},
                 0.8f + t);
  }
  c.apply_colour(white, 0.7f);
}

void backlit_flag(raster& c, const frame& f, dice&) {
  // A flag on its pole seen against the low sun, which the background puts behind it: into the
  // light it shows only its outline, with a bright rim.
  const point middle = f.at(0.32f, 0.77f);
  c.glow(middle.x, middle.y, f.len(0.45f), hex(0xFFE2B0), 0.6f);
  f.stroke(c, {{0, 0}, {0, 1.0f}}, 0.022f, 0.014f);
  f.disc(c, 0, 1.01f, 0.02f);
  std::vector<point> cloth;
  for (int i = 0; i <= 20; ++i) {
    const float t = static_cast<float>(i) / 20.0f;
    cloth.push_back({0.01f + 0.62f * t, 0.97f - 0.05f * std::sin(t * 5.5f) * t});
  }
  for (int i = 20; i >= 0; --i) {
    const float t = static_cast<float>(i) / 20.0f;
    cloth.push_back({0.01f + 0.62f * t, 0.57f - 0.06f * std::sin(t * 5.5f + 0.3f) * t});
  }
  c.add_polygon(f.map(cloth));
  c.apply_colour(hex(0x2A1C22));
  for (const float phase : {0.0f, 0.3f}) {
    std::vector<point> rim;
    const float edge = phase == 0 ? 0.97f : 0.57f, wave = phase == 0 ? 0.05f : 0.06f;
    for (int i = 0; i <= 20; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      rim.push_back({0.01f + 0.62f * t, edge - wave * std::sin(t * 5.5f + phase) * t});
    }
    c.add_stroke(f.map(rim), f.len(0.01f));
  }
  c.apply_colour(hex(0xFFD08A), 0.7f);
}

using painter = void (*)(raster&, const frame&, dice&);

const std::map<std::string, painter, std::less<>>& pieces() {
  static const std::map<std::string, painter, std::less<>> all = {
      {"anzac_biscuits", anzac_biscuits},
      {"arch_bridge", arch_bridge},
      {"ashes_urn", ashes_urn},
      {"backlit_flag", backlit_flag},
      {"banknotes", banknotes},
      {"black_swan", black_swan},
      {"boab", boab},
      {"bungle_bungle", bungle_bungle},
      {"cantilever_bridge", cantilever_bridge},
      {"bushranger_helmet", bushranger_helmet},
      {"coat_of_arms", coat_of_arms},
      {"emu", emu},
      {"fireworks", fireworks},
      {"golden_wattle", golden_wattle},
      {"kata_tjuta", kata_tjuta},
      {"koala", koala},
      {"lamingtons", lamingtons},
      {"opera_house", opera_house},
      {"pavlova", pavlova},
      {"quokka", quokka},
      {"salt_lake", salt_lake},
      {"sea_stacks", sea_stacks},
      {"surfboards", surfboards},
      {"tall_ship", tall_ship},
      {"tasmanian_devil", tasmanian_devil},
      {"three_sisters", three_sisters},
      {"uluru", uluru},
      {"waratah", waratah},
      {"water_jet", water_jet}};
  return all;
}

// The pieces above and those the other drawing files keep, in one table. A name given twice is a
// slip in the code: it is said at once, and the first one kept.
const std::map<std::string, painter, std::less<>>& all_pieces() {
  static const std::map<std::string, painter, std::less<>> all = [] {
    auto table = pieces();
    for (const auto* more : {&art_a_animals::pieces(), &art_a_craft::pieces(),
                             &art_a_land::pieces(), &art_a_objects::pieces()}) {
      for (const named_drawing& piece : *more) {
        if (!table.emplace(piece.name, piece.paint).second)
          std::cerr << "picture_maker: drawing \"" << piece.name
                    << "\" is defined twice; the second is ignored\n";
      }
    }
    return table;
  }();
  return all;
}

}  // namespace

const std::vector<std::string>& drawings::names() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (const auto& [name, paint] : all_pieces()) out.push_back(name);
    out.insert(out.end(), art_b_drawings::names().begin(), art_b_drawings::names().end());
    std::sort(out.begin(), out.end());
    return out;
  }();
  return list;
}

bool drawings::contains(std::string_view kind) {
  return all_pieces().find(kind) != all_pieces().end() || art_b_drawings::contains(kind);
}

bool drawings::draw(const drawing& what, raster& c, dice& d) {
  const auto it = all_pieces().find(what.kind);
  if (it == all_pieces().end()) return art_b_drawings::draw(what, c, d);
  const frame f{what.x * static_cast<float>(c.width()), what.y * static_cast<float>(c.height()),
                what.size * static_cast<float>(c.height()), what.flip};
  it->second(c, f, d);
  return true;
}

}  // namespace pictures
