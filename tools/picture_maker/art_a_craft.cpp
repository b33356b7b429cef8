#include "tools/picture_maker/art_a_craft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pictures {
namespace {

// Points from a to b bowed out to their left by `bulge` of their length at the middle: the belly
// of a sail, the sheer of a hull.
std::vector<point> bowed(point a, point b, float bulge, int steps = 14) {
  std::vector<point> out;
  const float dx = b.x - a.x, dy = b.y - a.y;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const float k = bulge * std::sin(pi * t);
    out.push_back({a.x + dx * t - dy * k, a.y + dy * t + dx * k});
  }
  return out;
}

// A paint that runs across the drawing from u0 to u1, as the picture's x runs, so the light
// keeps to its side of the picture when a drawing is mirrored.
auto across(const frame& f, float u0, float u1, std::vector<stop> stops) {
  const float x0 = std::min(f.at(u0, 0).x, f.at(u1, 0).x);
  const float x1 = std::max(f.at(u0, 0).x, f.at(u1, 0).x);
  return [=, s = std::move(stops)](float x, float) {
    return ramp(s, (x - x0) / std::max(1.0f, x1 - x0));
  };
}

// The white water a hull pushes ahead of it and leaves behind it.
void wash(raster& c, const frame& f, dice& d, float bow, float stern, float strength) {
  for (int i = 0; i < 7; ++i) {
    const float t = static_cast<float>(i) / 6.0f;
    f.ellipse(c, bow - 0.04f * t, 0.01f + 0.02f * t, 0.03f + 0.05f * strength * (1 - t), 0.02f,
              0.3f);
  }
  for (int i = 0; i < 10; ++i) {
    const float t = static_cast<float>(i) / 9.0f;
    f.ellipse(c, stern - (0.05f + 0.5f * strength) * t, d.roll(-0.01f, 0.01f),
              0.06f + 0.12f * strength * t, 0.012f + 0.01f * (1 - t));
  }
  c.apply_colour(white, 0.8f);
}

void yacht(raster& c, const frame& f, dice& d) {
  // A sloop on the wind: the mainsail on its boom, the jib forward of the mast, the hull with its
  // stripe and low cabin, the bow wave and the wake.
  const std::array<rgb, 3> stripes = {hex(0x1E3A5F), hex(0xB8322E), hex(0x2E7A6E)};
  const rgb stripe = stripes[static_cast<std::size_t>(d.roll(0, 2.99f))];
  f.ellipse(c, -0.02f, -0.03f, 0.5f, 0.035f);
  c.apply_colour(hex(0x10243A), 0.25f);
  std::vector<point> main = {{-0.02f, 0.18f}, {-0.02f, 0.97f}};
  for (const point& p : bowed({-0.02f, 0.97f}, {-0.4f, 0.19f}, -0.07f)) main.push_back(p);
  c.add_polygon(f.map(main));
  c.apply_paint(vertical(f.sy(0.97f), hex(0xFFFDF6), f.sy(0.18f), hex(0xDCD6C8)));
  std::vector<point> jib = {{0.0f, 0.88f}, {0.42f, 0.15f}};
  for (const point& p : bowed({0.42f, 0.15f}, {0.07f, 0.17f}, 0.02f, 6)) jib.push_back(p);
  for (const point& p : bowed({0.07f, 0.17f}, {0.0f, 0.88f}, 0.06f)) jib.push_back(p);
  c.add_polygon(f.map(jib));
  c.apply_paint(vertical(f.sy(0.88f), hex(0xF6F2E8), f.sy(0.15f), hex(0xCFC8B8)));
  // The shade in the belly of each sail and the seams across the main.
  f.stroke(c, {{-0.05f, 0.9f}, {-0.12f, 0.6f}, {-0.2f, 0.22f}}, 0.02f, 0.06f);
  c.apply_colour(hex(0xA8A090), 0.25f);
  for (const float v : {0.36f, 0.55f, 0.74f}) {
    const float reach = 0.36f * (0.97f - v) / 0.79f + 0.02f;
    f.stroke(c, {{-0.02f, v}, {-0.02f - reach, v - 0.03f}}, 0.004f);
  }
  c.apply_colour(hex(0xB8B0A0), 0.6f);
  f.stroke(c, {{-0.02f, 0.1f}, {-0.02f, 1.0f}}, 0.016f, 0.01f);
  f.stroke(c, {{-0.02f, 0.18f}, {-0.42f, 0.18f}}, 0.014f);
  f.stroke(c, {{-0.01f, 0.99f}, {0.44f, 0.13f}}, 0.004f);
  f.stroke(c, {{-0.03f, 0.99f}, {-0.42f, 0.11f}}, 0.003f);
  c.apply_colour(hex(0x5A5E66));
  // The hull, its sheer rising to the bow, and the cabin on deck.
  f.rect(c, -0.2f, 0.1f, 0.14f, 0.155f);
  f.ellipse(c, 0.14f, 0.127f, 0.03f, 0.028f);
  c.apply_colour(hex(0xE8E4DA));
  for (const float u : {-0.14f, -0.06f, 0.02f, 0.1f}) f.rect(c, u, 0.12f, u + 0.05f, 0.14f);
  c.apply_colour(hex(0x2A3440));
  std::vector<point> hull = bowed({-0.44f, 0.1f}, {0.48f, 0.15f}, 0.012f);
  hull.push_back({0.37f, -0.01f});
  hull.push_back({-0.38f, -0.01f});
  c.add_polygon(f.map(hull));
  c.apply_paint(vertical(f.sy(0.15f), hex(0xFBFAF6), f.sy(0), hex(0xC8CCD0)));
  std::vector<point> band = bowed({-0.44f, 0.085f}, {0.47f, 0.135f}, 0.012f);
  for (const point& p : bowed({0.46f, 0.115f}, {-0.43f, 0.065f}, -0.012f)) band.push_back(p);
  c.add_polygon(f.map(band));
  c.apply_colour(stripe);
  wash(c, f, d, 0.4f, -0.4f, 0.6f);
}

void ferry(raster& c, const frame& f, dice& d) {
  // A big ferry of the overnight crossing: a long hull, white decks of cabins stepping up to the
  // bridge, the raked funnel aft, lifeboats along the side, and spray thrown off the bow.
  f.ellipse(c, 0, -0.03f, 1.95f, 0.06f);
  c.apply_colour(hex(0x0E2236), 0.3f);
  // The upper decks behind, then the hull in front of them.
  c.add_polygon(
      f.pts({{-1.25f, 0.7f}, {-1.25f, 0.86f}, {0.5f, 0.86f}, {0.72f, 0.8f}, {0.84f, 0.7f}}));
  c.add_polygon(f.pts({{-1.55f, 0.4f},
                       {-1.55f, 0.74f},
                       {0.92f, 0.74f},
                       {1.18f, 0.66f},
                       {1.34f, 0.52f},
                       {1.4f, 0.4f}}));
  c.apply_paint(vertical(f.sy(0.86f), hex(0xFFFFFF), f.sy(0.4f), hex(0xDCE0E4)));
  // The funnel, raked back, white with its coloured top.
  c.add_polygon(f.pts({{-0.98f, 0.84f}, {-0.62f, 0.84f}, {-0.7f, 1.0f}, {-1.06f, 1.0f}}));
  c.apply_colour(hex(0xF4F4F2));
  c.add_polygon(f.pts({{-0.73f, 0.94f}, {-0.7f, 1.0f}, {-1.06f, 1.0f}, {-1.03f, 0.94f}}));
  c.apply_colour(hex(0xC8302E));
  // Windows of the cabins and the dark glass of the bridge.
  for (float u = -1.45f; u < 1.05f; u += 0.07f) f.rect(c, u, 0.6f, u + 0.04f, 0.64f);
  for (float u = -1.15f; u < 0.6f; u += 0.07f) f.rect(c, u, 0.78f, u + 0.04f, 0.815f);
  c.add_polygon(f.pts({{0.5f, 0.84f}, {0.7f, 0.79f}, {0.76f, 0.76f}, {0.5f, 0.76f}}));
  c.add_polygon(f.pts({{0.92f, 0.71f}, {1.12f, 0.65f}, {1.17f, 0.62f}, {0.92f, 0.62f}}));
  c.apply_colour(hex(0x233444));
  // Orange lifeboats in their davits.
  for (float u = -1.35f; u < 0.5f; u += 0.38f) {
    f.ellipse(c, u + 0.13f, 0.695f, 0.13f, 0.03f);
  }
  c.apply_colour(hex(0xF08A2A));
  std::vector<point> hull = bowed({-1.8f, 0.41f}, {1.9f, 0.49f}, 0.008f, 20);
  hull.push_back({1.78f, 0.28f});
  hull.push_back({1.56f, -0.01f});
  hull.push_back({-1.72f, -0.01f});
  c.add_polygon(f.map(hull));
  const float waterline = f.sy(0.17f);
  c.apply_paint([&](float, float y) {
    return y > waterline ? hex(0x1C3558)
                         : mix(hex(0xFBFBFA), hex(0xD8DCE0),
                               (y - f.sy(0.49f)) / std::max(1.0f, waterline - f.sy(0.49f)));
  });
  std::vector<point> stripe = bowed({-1.78f, 0.2f}, {1.72f, 0.25f}, 0.006f, 20);
  for (const point& p : bowed({1.69f, 0.21f}, {-1.76f, 0.16f}, -0.006f, 20)) stripe.push_back(p);
  c.add_polygon(f.map(stripe));
  c.apply_colour(hex(0xC8302E));
  for (float u = -1.5f; u < 1.4f; u += 0.11f) f.disc(c, u, 0.33f, 0.014f);
  c.apply_colour(hex(0x2A3A4A));
  wash(c, f, d, 1.55f, -1.72f, 1.0f);
  // Spray flung up either side of the stem.
  for (int i = 0; i < 16; ++i)
    f.disc(c, 1.5f + d.roll(-0.15f, 0.2f), d.roll(0.02f, 0.22f), d.roll(0.015f, 0.04f));
  c.apply_colour(white, 0.75f);
}

void canoe(raster& c, const frame& f, dice& d) {
  // An open canoe with one paddler kneeling amidships in a life jacket and a broad hat, the paddle
  // dipped on the near side.
  f.ellipse(c, 0, -0.02f, 0.95f, 0.04f);
  c.apply_colour(hex(0x12283C), 0.25f);
  // The paddler kneeling in a life jacket and cap, both hands on one straight paddle whose blade
  // is in the water beside the hull.
  const rgb jacket = hex(0xF2A22E), skin = hex(0xB9805A);
  f.stroke(c, {{0.02f, 0.16f}, {0.05f, 0.34f}, {0.09f, 0.5f}}, 0.19f, 0.15f);
  c.apply_colour(jacket);
  f.disc(c, 0.11f, 0.6f, 0.06f);
  c.apply_colour(skin);
  f.ellipse(c, 0.1f, 0.645f, 0.065f, 0.035f);
  f.ellipse(c, 0.165f, 0.632f, 0.05f, 0.013f);
  c.apply_colour(hex(0x2E4A7A));
  const point grip{0.4f, 0.7f}, throat{0.22f, 0.08f};
  f.stroke(c, {grip, throat}, 0.02f);
  c.apply_colour(hex(0xB08A58));
  const point blade = f.at(0.205f, 0.02f);
  const float slope = std::atan2(grip.y - throat.y, grip.x - throat.x);
  c.add_ellipse(blade.x, blade.y, f.len(0.1f), f.len(0.035f), f.flip ? slope - pi : -slope);
  c.apply_colour(hex(0x9A7448));
  f.stroke(c, {{0.1f, 0.48f}, {0.25f, 0.6f}, {0.38f, 0.68f}}, 0.045f, 0.035f);
  f.stroke(c, {{0.08f, 0.44f}, {0.2f, 0.37f}, {0.3f, 0.36f}}, 0.045f, 0.035f);
  c.apply_colour(skin);
  // The hull: a long shallow curve, its ends rising.
  std::vector<point> hull;
  for (int i = 0; i <= 24; ++i) {
    const float t = static_cast<float>(i) / 24.0f, k = std::abs(2 * t - 1);
    hull.push_back({-0.9f + 1.8f * t, 0.13f + 0.09f * std::pow(k, 3.0f)});
  }
  for (int i = 24; i >= 0; --i) {
    const float t = static_cast<float>(i) / 24.0f, k = std::abs(2 * t - 1);
    hull.push_back({-0.86f + 1.72f * t, 0.0f + 0.2f * std::pow(k, 5.0f)});
  }
  c.add_polygon(f.map(hull));
  c.apply_paint(vertical(f.sy(0.22f), hex(0xD8563E), f.sy(0), hex(0x8E2E22)));
  std::vector<point> gunwale;
  for (int i = 0; i <= 24; ++i) {
    const float t = static_cast<float>(i) / 24.0f, k = std::abs(2 * t - 1);
    gunwale.push_back({-0.9f + 1.8f * t, 0.125f + 0.09f * std::pow(k, 3.0f)});
  }
  c.add_stroke(f.map(gunwale), f.len(0.018f));
  c.apply_colour(hex(0x5A2A1A));
  wash(c, f, d, 0.86f, -0.86f, 0.25f);
}

void outrigger_canoe(raster& c, const frame& f, dice& d) {
  // A Torres Strait canoe: the long dugout hull with its raised prow, the float of the outrigger
  // beyond it on its booms, and a tall sail of woven pandanus mat.
  f.ellipse(c, 0, -0.02f, 1.1f, 0.04f);
  c.apply_colour(hex(0x12283C), 0.25f);
  f.stroke(c, {{-0.55f, 0.25f}, {0.6f, 0.25f}}, 0.03f, 0.026f);
  c.apply_colour(hex(0x8A6E4E));
  for (const float u : {-0.35f, 0.35f}) {
    f.stroke(c, {{u, 0.13f}, {u + 0.06f, 0.26f}}, 0.024f);
    f.stroke(c, {{u + 0.02f, 0.25f}, {u + 0.08f, 0.25f}}, 0.012f);
  }
  c.apply_colour(hex(0x6A4E32));
  // The steersman sitting at the stern, his paddle over the side.
  const rgb skin = hex(0x5E3E2A);
  f.stroke(c, {{-0.6f, 0.4f}, {-0.95f, -0.02f}}, 0.02f);
  c.apply_colour(hex(0x9A7A50));
  f.stroke(c, {{-0.72f, 0.16f}, {-0.71f, 0.3f}, {-0.68f, 0.44f}}, 0.1f, 0.085f);
  f.disc(c, -0.67f, 0.52f, 0.05f);
  f.stroke(c, {{-0.67f, 0.41f}, {-0.62f, 0.34f}, {-0.66f, 0.26f}}, 0.03f, 0.025f);
  c.apply_colour(skin);
  f.rect(c, -0.77f, 0.14f, -0.66f, 0.22f);
  c.apply_colour(hex(0xC8402E));
  // The sail between two spars, a little wider at the top, its mat plaited in bands.
  const std::vector<point> sail = {{0.02f, 0.2f}, {0.3f, 0.22f}, {0.42f, 0.98f}, {-0.05f, 0.94f}};
  c.add_polygon(f.map(sail));
  c.apply_paint(
      across(f, -0.05f, 0.42f, {{0, hex(0xE2C88E)}, {0.6f, hex(0xD4B274)}, {1, hex(0xB8965A)}}));
  for (int k = 1; k < 9; ++k) {
    const float t = static_cast<float>(k) / 9.0f;
    f.stroke(c, {{0.02f - 0.07f * t, 0.2f + 0.74f * t}, {0.3f + 0.12f * t, 0.22f + 0.76f * t}},
             0.006f);
  }
  c.apply_colour(hex(0x9A7A48), 0.6f);
  f.stroke(c, {{0.02f, 0.12f}, {-0.06f, 0.98f}}, 0.02f, 0.014f);
  f.stroke(c, {{0.3f, 0.18f}, {0.43f, 1.0f}}, 0.016f, 0.012f);
  c.apply_colour(hex(0x5A4028));
  // The hull, darker wood, with the prow carved up at the front.
  std::vector<point> hull = {{-1.0f, 0.12f}};
  for (int i = 0; i <= 16; ++i) {
    const float t = static_cast<float>(i) / 16.0f;
    hull.push_back({-1.0f + 1.9f * t, 0.12f + 0.01f * std::sin(t * pi)});
  }
  hull.push_back({1.02f, 0.2f});
  hull.push_back({1.06f, 0.24f});
  hull.push_back({0.98f, 0.2f});
  hull.push_back({0.86f, 0.0f});
  hull.push_back({-0.92f, 0.0f});
  c.add_polygon(f.map(hull));
  c.apply_paint(vertical(f.sy(0.2f), hex(0x8A6238), f.sy(0), hex(0x4E341E)));
  for (float u = -0.8f; u < 0.8f; u += 0.18f) f.rect(c, u, 0.06f, u + 0.09f, 0.075f);
  c.apply_colour(hex(0xE8E0C8), 0.8f);
  wash(c, f, d, 0.9f, -0.95f, 0.35f);
}

void paddle_steamer(raster& c, const frame& f, dice& d) {
  // A paddle steamer of the inland rivers: a low hull, two decks of white rails and posts, the
  // paddle box at the side, the wheelhouse on top and a tall black funnel trailing smoke.
  for (int i = 0; i < 6; ++i) {
    const float t = static_cast<float>(i) / 5.0f;
    f.disc(c, -0.08f - 0.35f * t, 1.0f + 0.1f * std::sqrt(t), 0.05f + 0.06f * t);
  }
  c.apply_colour(hex(0xD8D6D2), 0.55f);
  f.ellipse(c, 0, -0.02f, 1.35f, 0.04f);
  c.apply_colour(hex(0x12283C), 0.25f);
  const rgb paint = hex(0xF2EEE4), trim = hex(0x7A2E22), rail = hex(0x3A3430);
  f.rect(c, -0.13f, 0.66f, -0.03f, 1.0f);
  c.apply_colour(hex(0x1E1C1C));
  f.rect(c, -0.135f, 0.9f, -0.025f, 0.94f);
  c.apply_colour(hex(0xB8402E));
  // The decks: the cabin walls, their windows, the roofs and the posts and rails along them.
  f.rect(c, -1.0f, 0.14f, 1.0f, 0.38f);
  f.rect(c, -0.78f, 0.42f, 0.72f, 0.62f);
  f.rect(c, 0.3f, 0.66f, 0.68f, 0.82f);
  c.apply_colour(paint);
  for (float u = -0.92f; u < 0.95f; u += 0.11f) f.rect(c, u, 0.22f, u + 0.06f, 0.32f);
  for (float u = -0.7f; u < 0.66f; u += 0.11f) f.rect(c, u, 0.48f, u + 0.06f, 0.57f);
  for (float u = 0.36f; u < 0.64f; u += 0.08f) f.rect(c, u, 0.71f, u + 0.05f, 0.78f);
  c.apply_colour(hex(0x5A6470));
  f.rect(c, -1.12f, 0.38f, 1.1f, 0.42f);
  f.rect(c, -0.88f, 0.62f, 0.82f, 0.66f);
  f.rect(c, 0.26f, 0.82f, 0.72f, 0.86f);
  c.apply_colour(trim);
  for (float u = -1.08f; u <= 1.08f; u += 0.12f) f.rect(c, u, 0.14f, u + 0.02f, 0.38f);
  for (float u = -0.86f; u <= 0.8f; u += 0.12f) f.rect(c, u, 0.42f, u + 0.018f, 0.62f);
  f.rect(c, -1.1f, 0.22f, 1.1f, 0.235f);
  f.rect(c, -0.86f, 0.5f, 0.8f, 0.513f);
  c.apply_colour(rail);
  // The paddle box over the wheel, with its fan of slats.
  const point hub{0.12f, 0.14f};
  std::vector<point> box;
  for (int i = 0; i <= 20; ++i) {
    const float a = pi * static_cast<float>(i) / 20.0f;
    box.push_back({hub.x + 0.3f * std::cos(a), hub.y + 0.3f * std::sin(a)});
  }
  c.add_polygon(f.map(box));
  c.apply_paint(vertical(f.sy(0.44f), hex(0xFAF6EE), f.sy(0.14f), hex(0xD8D0C0)));
  for (int k = 1; k < 8; ++k) {
    const float a = pi * static_cast<float>(k) / 8.0f;
    f.stroke(c,
             {{hub.x + 0.08f * std::cos(a), hub.y + 0.08f * std::sin(a)},
              {hub.x + 0.27f * std::cos(a), hub.y + 0.27f * std::sin(a)}},
             0.014f);
  }
  c.apply_colour(trim);
  // The hull along the water.
  c.add_polygon(f.pts({{-1.2f, 0.15f}, {1.24f, 0.17f}, {1.1f, 0.0f}, {-1.12f, 0.0f}}));
  c.apply_paint(vertical(f.sy(0.17f), hex(0xF4F0E8), f.sy(0), hex(0xB8B2A6)));
  f.rect(c, -1.16f, 0.1f, 1.2f, 0.125f);
  c.apply_colour(trim);
  wash(c, f, d, 1.12f, -1.1f, 0.3f);
}

void train(raster& c, const frame& f, dice&) {
  // A long-distance train on the transcontinental line: the diesel locomotive at the head, then
  // fluted stainless-steel carriages with their dark band of windows.
  const float gap = 0.05f;
  for (int k = 0; k < 3; ++k) {
    const float u1 = 1.3f - 1.3f * static_cast<float>(k) - gap - 0.05f, u0 = u1 - 1.22f;
    f.rect(c, u0, 0.14f, u1, 0.86f);
    f.ellipse(c, (u0 + u1) / 2, 0.86f, (u1 - u0) / 2, 0.05f);
    c.apply_paint(vertical(f.sy(0.9f), hex(0xE8ECF0), f.sy(0.14f), hex(0x9AA2AC)));
    for (float v = 0.2f; v < 0.48f; v += 0.045f) f.rect(c, u0, v, u1, v + 0.012f);
    c.apply_colour(hex(0x7A828C), 0.45f);
    f.rect(c, u0, 0.52f, u1, 0.7f);
    c.apply_colour(hex(0x2A323C));
    for (float u = u0 + 0.08f; u < u1 - 0.1f; u += 0.18f) f.rect(c, u, 0.54f, u + 0.13f, 0.68f);
    c.apply_colour(hex(0x556472));
    f.rect(c, u0, 0.48f, u1, 0.51f);
    c.apply_colour(hex(0xB8302A));
  }
  // The locomotive: a long hood and the cab at the front with its nose.
  c.add_polygon(f.pts(
      {{1.3f, 0.14f}, {1.3f, 0.9f}, {2.25f, 0.9f}, {2.42f, 0.82f}, {2.5f, 0.55f}, {2.55f, 0.14f}}));
  c.apply_paint(vertical(f.sy(0.9f), hex(0xD8502E), f.sy(0.14f), hex(0x8E2E1C)));
  c.add_polygon(f.pts({{2.28f, 0.8f}, {2.38f, 0.78f}, {2.44f, 0.58f}, {2.28f, 0.58f}}));
  f.rect(c, 2.05f, 0.6f, 2.22f, 0.78f);
  for (float u = 1.4f; u < 1.95f; u += 0.13f) f.rect(c, u, 0.58f, u + 0.08f, 0.78f);
  c.apply_colour(hex(0x222A32));
  c.add_polygon(f.pts({{2.5f, 0.5f}, {2.55f, 0.14f}, {2.45f, 0.14f}, {2.42f, 0.46f}}));
  f.rect(c, 1.3f, 0.3f, 2.52f, 0.36f);
  c.apply_colour(hex(0xF2C230));
  // Bogies and wheels under it all.
  for (float u = -2.5f; u < 2.5f; u += 0.65f) {
    f.rect(c, u, 0.06f, u + 0.36f, 0.15f);
    f.disc(c, u + 0.08f, 0.06f, 0.06f);
    f.disc(c, u + 0.28f, 0.06f, 0.06f);
  }
  c.apply_colour(hex(0x26262A));
}

void four_wheel_drive(raster& c, const frame& f, dice& d) {
  // A four-wheel drive wagon on the sand: high on its big tyres, a snorkel up the windscreen's
  // edge, a rack on the roof with a spare wheel, and sand thrown up behind the back wheel.
  f.ellipse(c, 0, 0.0f, 1.05f, 0.05f);
  c.apply_colour(hex(0x3A2A1A), 0.3f);
  for (int i = 0; i < 14; ++i) {
    const float t = d.roll();
    f.disc(c, -1.0f - 0.4f * t, 0.08f + 0.25f * t * d.roll(0.3f, 1.0f), 0.03f + 0.07f * t);
  }
  c.apply_colour(hex(0xE8D4A6), 0.7f);
  const rgb body = hex(0xECE6D8), shade = hex(0xB8B0A0);
  c.add_polygon(f.pts({{-1.0f, 0.24f},
                       {-1.0f, 0.62f},
                       {-0.92f, 0.9f},
                       {0.3f, 0.9f},
                       {0.5f, 0.62f},
                       {0.98f, 0.58f},
                       {1.02f, 0.3f},
                       {0.96f, 0.24f}}));
  c.apply_paint(vertical(f.sy(0.9f), white, f.sy(0.24f), body));
  f.rect(c, -1.0f, 0.24f, 1.0f, 0.36f);
  c.apply_colour(shade);
  // The windows: the rear side glass, the front door glass and the windscreen's edge.
  c.add_polygon(f.pts({{-0.88f, 0.64f}, {-0.84f, 0.84f}, {-0.34f, 0.84f}, {-0.34f, 0.64f}}));
  c.add_polygon(f.pts({{-0.28f, 0.64f}, {-0.28f, 0.84f}, {0.26f, 0.84f}, {0.42f, 0.64f}}));
  c.apply_colour(hex(0x3A4C5C));
  f.stroke(c, {{-0.31f, 0.3f}, {-0.31f, 0.86f}}, 0.012f);
  f.stroke(c, {{0.32f, 0.3f}, {0.32f, 0.62f}}, 0.01f);
  c.apply_colour(hex(0x8A8478));
  f.stroke(c, {{0.52f, 0.6f}, {0.42f, 0.7f}, {0.3f, 0.94f}}, 0.04f);
  f.rect(c, -0.95f, 0.92f, 0.3f, 0.96f);
  for (const float u : {-0.8f, -0.3f, 0.15f}) f.rect(c, u, 0.89f, u + 0.03f, 0.93f);
  f.rect(c, 0.92f, 0.26f, 1.06f, 0.34f);
  c.apply_colour(hex(0x2E2E30));
  f.ellipse(c, -0.55f, 1.0f, 0.17f, 0.045f);
  c.apply_colour(hex(0x26262A));
  f.rect(c, 0.9f, 0.46f, 0.99f, 0.54f);
  c.apply_colour(hex(0xFFF2C0));
  for (const float u : {-0.62f, 0.62f}) {
    f.disc(c, u, 0.21f, 0.21f);
    c.apply_colour(hex(0x242426));
    f.disc(c, u, 0.21f, 0.11f);
    c.apply_colour(hex(0x9A9CA0));
    f.disc(c, u, 0.21f, 0.04f);
    c.apply_colour(hex(0x55585C));
  }
}

void container_port(raster& c, const frame& f, dice& d) {
  // A container port: the quay's ship-to-shore cranes, their booms lowered over a ship that is
  // stacked high with coloured boxes, its bridge aft.
  f.rect(c, -2.3f, 0.0f, 2.3f, 0.1f);
  c.apply_colour(hex(0x8C8A86));
  const rgb crane = hex(0xD0502E);
  for (const float u0 : {-1.25f, 0.2f}) {
    f.stroke(c, {{u0, 0.05f}, {u0, 0.72f}}, 0.035f);
    f.stroke(c, {{u0 + 0.42f, 0.05f}, {u0 + 0.42f, 0.72f}}, 0.035f);
    f.stroke(c, {{u0, 0.36f}, {u0 + 0.42f, 0.36f}}, 0.02f);
    f.stroke(c, {{u0, 0.36f}, {u0 + 0.42f, 0.7f}}, 0.012f);
    f.rect(c, u0 - 0.3f, 0.72f, u0 + 1.15f, 0.78f);
    f.stroke(c, {{u0 + 0.08f, 0.78f}, {u0 + 0.2f, 1.0f}, {u0 + 0.32f, 0.78f}}, 0.025f);
    c.apply_colour(crane);
    f.stroke(c, {{u0 + 0.2f, 0.99f}, {u0 + 1.12f, 0.78f}}, 0.008f);
    f.stroke(c, {{u0 + 0.2f, 0.99f}, {u0 - 0.28f, 0.78f}}, 0.008f);
    f.rect(c, u0 - 0.3f, 0.78f, u0 - 0.05f, 0.88f);
    c.apply_colour(hex(0xE8E6E0));
    f.rect(c, u0 + 0.55f, 0.66f, u0 + 0.7f, 0.72f);
    f.stroke(c, {{u0 + 0.625f, 0.66f}, {u0 + 0.625f, 0.58f}}, 0.006f);
    c.apply_colour(hex(0x3A3A40));
  }
  // The ship alongside, its hull low in the water.
  c.add_polygon(f.pts({{-1.95f, 0.24f},
                       {1.8f, 0.26f},
                       {2.05f, 0.3f},
                       {1.9f, 0.08f},
                       {1.7f, 0.0f},
                       {-1.85f, 0.0f}}));
  const float boot = f.sy(0.07f);
  c.apply_paint([=](float, float y) { return y > boot ? hex(0x9A2E26) : hex(0x1F3A5C); });
  const std::array<rgb, 6> boxes = {hex(0x2E6AB0), hex(0xC8402E), hex(0xE8902A),
                                    hex(0x3E8A5A), hex(0x8A9098), hex(0xE8E4DA)};
  for (float u = -1.2f; u < 1.68f; u += 0.13f) {
    const int high = 2 + static_cast<int>(d.roll(0, 3.99f));
    for (int k = 0; k < high; ++k) {
      const float v = 0.25f + 0.075f * static_cast<float>(k);
      f.rect(c, u, v, u + 0.12f, v + 0.07f);
      c.apply_colour(boxes[static_cast<std::size_t>(d.roll(0, 5.99f))]);
    }
  }
  for (float u = -1.2f; u < 1.68f; u += 0.13f)
    for (float v = 0.25f; v < 0.56f; v += 0.075f) f.rect(c, u + 0.055f, v, u + 0.065f, v + 0.07f);
  c.apply_colour(hex(0x000000), 0.15f);
  // The bridge and its accommodation block at the stern.
  f.rect(c, -1.8f, 0.25f, -1.4f, 0.66f);
  f.rect(c, -1.88f, 0.6f, -1.32f, 0.64f);
  c.apply_colour(hex(0xF2F2EE));
  for (float v = 0.34f; v < 0.6f; v += 0.07f)
    for (float u = -1.75f; u < -1.45f; u += 0.08f) f.rect(c, u, v, u + 0.05f, v + 0.03f);
  f.rect(c, -1.86f, 0.6f, -1.34f, 0.625f);
  c.apply_colour(hex(0x2A3440));
  f.rect(c, -1.72f, 0.66f, -1.62f, 0.76f);
  c.apply_colour(hex(0x2A2A2E));
}

}  // namespace

const std::vector<named_drawing>& art_a_craft::pieces() {
  static const std::vector<named_drawing> all = {{"canoe", canoe},
                                                 {"container_port", container_port},
                                                 {"ferry", ferry},
                                                 {"four_wheel_drive", four_wheel_drive},
                                                 {"outrigger_canoe", outrigger_canoe},
                                                 {"paddle_steamer", paddle_steamer},
                                                 {"train", train},
                                                 {"yacht", yacht}};
  return all;
}

}  // namespace pictures
