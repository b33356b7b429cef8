#include "engine/backends/sdl/picture_painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr int pic_w = picture_painter::picture_width;
constexpr int pic_h = picture_painter::picture_height;
constexpr float pi = std::numbers::pi_v<float>;

// ---------------------------------------------------------------------------------------------
// Colours, numbers and repeatable randomness

struct rgb {
  float r = 0, g = 0, b = 0;
};

constexpr rgb hex(std::uint32_t v) {
  return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
          static_cast<float>(v & 255) / 255.0f};
}

rgb mix(rgb a, rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

float smooth(float edge0, float edge1, float v) {
  const float t = clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

struct stop {
  float at = 0;
  rgb colour;
};

// A colour along a ramp of stops sorted by `at`.
rgb ramp(const std::vector<stop>& stops, float t) {
  if (t <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      return mix(stops[i - 1].colour, stops[i].colour, span > 0 ? (t - stops[i - 1].at) / span : 1);
    }
  }
  return stops.back().colour;
}

// Every picture gets its own but repeatable scatter of trees, stars and clouds.
struct dice {
  std::uint64_t state = 0;
};

float roll(dice& d) {
  d.state = d.state * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<float>((d.state >> 40) & 0xFFFFFF) / 16777216.0f;
}

float roll(dice& d, float lo, float hi) {
  return lo + (hi - lo) * roll(d);
}

std::uint64_t seed_of(std::string_view text) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const char ch : text) {
    h ^= static_cast<unsigned char>(ch);
    h *= 1099511628211ULL;
  }
  return h;
}

float hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

float value_noise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = smooth(0, 1, x - fx), ty = smooth(0, 1, y - fy);
  const float top = hash2(ix, iy, seed) + (hash2(ix + 1, iy, seed) - hash2(ix, iy, seed)) * tx;
  const float bottom =
      hash2(ix, iy + 1, seed) + (hash2(ix + 1, iy + 1, seed) - hash2(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

// ---------------------------------------------------------------------------------------------
// The raster: a float canvas and a coverage mask that shapes are built up in before they are
// painted, so that the overlapping parts of one shape (a tree's leaf clumps) blend only once.

struct point {
  float x = 0, y = 0;
};

struct canvas {
  int w = 0, h = 0;
  std::vector<rgb> px;
};

canvas make_canvas(int w, int h, rgb fill) {
  return {w, h, std::vector<rgb>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill)};
}

struct coverage {
  int w = 0, h = 0;
  std::vector<float> a;
  std::vector<float> row;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the part that holds anything
};

coverage make_coverage(int w, int h) {
  coverage m;
  m.w = w;
  m.h = h;
  m.a.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
  m.row.assign(static_cast<std::size_t>(w) + 1, 0.0f);
  m.x0 = w;
  m.y0 = h;
  return m;
}

void grow(coverage& m, int x0, int y0, int x1, int y1) {
  m.x0 = std::min(m.x0, x0);
  m.y0 = std::min(m.y0, y0);
  m.x1 = std::max(m.x1, x1);
  m.y1 = std::max(m.y1, y1);
}

void add_span(std::vector<float>& row, int w, float xa, float xb, float weight) {
  xa = std::max(xa, 0.0f);
  xb = std::min(xb, static_cast<float>(w));
  if (xb <= xa) return;
  const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
  if (ia == ib) {
    row[ia] += (xb - xa) * weight;
    return;
  }
  row[ia] += (static_cast<float>(ia + 1) - xa) * weight;
  for (int i = ia + 1; i < ib; ++i) row[i] += weight;
  if (ib < w) row[ib] += (xb - static_cast<float>(ib)) * weight;
}

// Nonzero-winding fill with five sub-scanlines a row and exact coverage across each span.
void add_polygon(coverage& m, const std::vector<point>& pts) {
  if (pts.size() < 3) return;
  float min_x = std::numeric_limits<float>::max(), max_x = -min_x;
  float min_y = min_x, max_y = -min_x;
  for (const point& p : pts) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  const int ya = std::max(0, static_cast<int>(std::floor(min_y)));
  const int yb = std::min(m.h - 1, static_cast<int>(std::floor(max_y)));
  const int xa = std::max(0, static_cast<int>(std::floor(min_x)));
  const int xb = std::min(m.w - 1, static_cast<int>(std::floor(max_x)));
  if (ya > yb || xa > xb) return;
  constexpr int subs = 5;
  std::vector<std::pair<float, int>> xs;
  xs.reserve(16);
  const std::size_t n = pts.size();
  for (int y = ya; y <= yb; ++y) {
    bool any = false;
    for (int s = 0; s < subs; ++s) {
      const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / subs;
      xs.clear();
      for (std::size_t i = 0; i < n; ++i) {
        const point& p = pts[i];
        const point& q = pts[(i + 1) % n];
        if ((p.y <= sy && q.y > sy) || (q.y <= sy && p.y > sy)) {
          xs.emplace_back(p.x + (sy - p.y) * (q.x - p.x) / (q.y - p.y), q.y > p.y ? 1 : -1);
        }
      }
      std::sort(xs.begin(), xs.end());
      int winding = 0;
      float start = 0;
      for (const auto& [x, dir] : xs) {
        const int before = winding;
        winding += dir;
        if (before == 0 && winding != 0) {
          start = x;
        } else if (before != 0 && winding == 0) {
          add_span(m.row, m.w, start, x, 1.0f / subs);
          any = true;
        }
      }
    }
    if (!any) continue;
    float* line = &m.a[static_cast<std::size_t>(y) * static_cast<std::size_t>(m.w)];
    for (int x = xa; x <= xb; ++x) {
      float& r = m.row[x];
      if (r > 0) {
        line[x] = std::max(line[x], std::min(1.0f, r));
        r = 0;
      }
    }
    m.row[static_cast<std::size_t>(m.w)] = 0;
    grow(m, xa, y, xb, y);
  }
}

// Coverage from a per-pixel function over a box; for discs, rings and crescents.
template <typename Field>
void add_field(coverage& m, float fx0, float fy0, float fx1, float fy1, Field&& field) {
  const int x0 = std::max(0, static_cast<int>(std::floor(fx0)));
  const int y0 = std::max(0, static_cast<int>(std::floor(fy0)));
  const int x1 = std::min(m.w - 1, static_cast<int>(std::ceil(fx1)));
  const int y1 = std::min(m.h - 1, static_cast<int>(std::ceil(fy1)));
  if (x0 > x1 || y0 > y1) return;
  for (int y = y0; y <= y1; ++y) {
    float* line = &m.a[static_cast<std::size_t>(y) * static_cast<std::size_t>(m.w)];
    for (int x = x0; x <= x1; ++x) {
      const float v = clamp01(field(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      line[x] = std::max(line[x], v);
    }
  }
  grow(m, x0, y0, x1, y1);
}

void add_ellipse(coverage& m, float cx, float cy, float rx, float ry, float angle = 0) {
  if (rx <= 0 || ry <= 0) return;
  const float c = std::cos(angle), s = std::sin(angle);
  const float reach = std::max(rx, ry) + 1;
  const float edge = std::min(rx, ry);
  add_field(m, cx - reach, cy - reach, cx + reach, cy + reach, [&](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
    return (1.0f - std::sqrt(u * u + v * v)) * edge + 0.5f;
  });
}

void add_disc(coverage& m, float cx, float cy, float r) {
  add_ellipse(m, cx, cy, r, r);
}

void add_rect(coverage& m, float x0, float y0, float x1, float y1) {
  add_polygon(m, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

void add_segment(coverage& m, point a, point b, float wa, float wb) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0.0001f) return;
  const float nx = -dy / len, ny = dx / len;
  add_polygon(m, {{a.x + nx * wa / 2, a.y + ny * wa / 2},
                  {b.x + nx * wb / 2, b.y + ny * wb / 2},
                  {b.x - nx * wb / 2, b.y - ny * wb / 2},
                  {a.x - nx * wa / 2, a.y - ny * wa / 2}});
}

// A polyline with round joints, narrowing from w0 to w1 along its length.
void add_stroke(coverage& m, const std::vector<point>& pts, float w0, float w1 = -1) {
  if (w1 < 0) w1 = w0;
  if (pts.empty()) return;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
    const float wi = w0 + (w1 - w0) * t;
    if (wi > 1.5f) add_disc(m, pts[i].x, pts[i].y, wi / 2);
    if (i + 1 < n) {
      const float wn = w0 + (w1 - w0) * (static_cast<float>(i + 1) / static_cast<float>(n - 1));
      add_segment(m, pts[i], pts[i + 1], wi, wn);
    }
  }
}

std::vector<point> star_points(float cx, float cy, float outer, float inner, int tips,
                               float angle) {
  std::vector<point> pts;
  for (int i = 0; i < tips * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = angle + pi * static_cast<float>(i) / static_cast<float>(tips);
    pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return pts;
}

// Paints what the mask covers, then empties the mask.
template <typename Paint>
void apply_paint(canvas& c, coverage& m, Paint&& paint, float opacity = 1) {
  for (int y = m.y0; y <= m.y1; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(m.w);
    for (int x = m.x0; x <= m.x1; ++x) {
      float& a = m.a[row + static_cast<std::size_t>(x)];
      if (a <= 0) continue;
      rgb& p = c.px[row + static_cast<std::size_t>(x)];
      p = mix(p, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), a * opacity);
      a = 0;
    }
  }
  m.x0 = m.w;
  m.y0 = m.h;
  m.x1 = -1;
  m.y1 = -1;
}

void apply_colour(canvas& c, coverage& m, rgb colour, float opacity = 1) {
  apply_paint(
      c, m, [colour](float, float) { return colour; }, opacity);
}

auto vertical(float y0, rgb c0, float y1, rgb c1) {
  return [=](float, float y) { return mix(c0, c1, clamp01((y - y0) / (y1 - y0))); };
}

auto vertical_ramp(float y0, float y1, std::vector<stop> stops) {
  return [=, s = std::move(stops)](float, float y) { return ramp(s, (y - y0) / (y1 - y0)); };
}

template <typename Paint>
void fill(canvas& c, Paint&& paint) {
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      c.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.w) +
           static_cast<std::size_t>(x)] =
          paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    }
  }
}

// A soft light (or shade) that fades out to nothing at its edge.
void glow(canvas& c, float cx, float cy, float rx, float ry, rgb colour, float strength) {
  const int x0 = std::max(0, static_cast<int>(cx - rx)),
            x1 = std::min(c.w - 1, static_cast<int>(cx + rx));
  const int y0 = std::max(0, static_cast<int>(cy - ry)),
            y1 = std::min(c.h - 1, static_cast<int>(cy + ry));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d >= 1) continue;
      const float t = (1 - d) * (1 - d) * strength;
      rgb& p = c.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.w) +
                    static_cast<std::size_t>(x)];
      p = mix(p, colour, t);
    }
  }
}

void glow(canvas& c, float cx, float cy, float r, rgb colour, float strength) {
  glow(c, cx, cy, r, r, colour, strength);
}

// A line of ridges across the picture; its height at x is base - amp * (a wavy sum).
template <typename Height>
std::vector<point> ridge(float bottom, Height&& height, float step = 6) {
  std::vector<point> pts;
  pts.push_back({-2, bottom});
  for (float x = -2; x <= static_cast<float>(pic_w) + 8; x += step) pts.push_back({x, height(x)});
  pts.push_back({static_cast<float>(pic_w) + 8, bottom});
  return pts;
}

// ---------------------------------------------------------------------------------------------
// Scenery pieces shared by the backgrounds

const rgb white = hex(0xFFFFFF);

void sun(canvas& c, coverage& m, float x, float y, float r, rgb core, rgb halo) {
  glow(c, x, y, r * 7, halo, 0.35f);
  glow(c, x, y, r * 2.4f, halo, 0.55f);
  add_disc(m, x, y, r);
  apply_colour(c, m, core);
}

void cloud(canvas& c, coverage& m, float x, float y, float s, float opacity, rgb colour = white,
           rgb shade = hex(0xC9D8E6)) {
  static constexpr std::array<std::array<float, 3>, 7> puffs = {{{0.0f, 0.0f, 1.0f},
                                                                 {-1.05f, 0.3f, 0.68f},
                                                                 {1.1f, 0.32f, 0.62f},
                                                                 {0.55f, -0.28f, 0.78f},
                                                                 {-0.5f, -0.12f, 0.72f},
                                                                 {1.75f, 0.55f, 0.4f},
                                                                 {-1.8f, 0.55f, 0.42f}}};
  for (const auto& p : puffs) add_disc(m, x + p[0] * s, y + p[1] * s + s * 0.14f, p[2] * s);
  add_ellipse(m, x, y + s * 0.62f, s * 2.1f, s * 0.36f);
  apply_colour(c, m, shade, opacity);
  for (const auto& p : puffs) add_disc(m, x + p[0] * s, y + p[1] * s, p[2] * s);
  add_ellipse(m, x, y + s * 0.5f, s * 2.0f, s * 0.34f);
  apply_colour(c, m, colour, opacity);
}

void gum_tree(canvas& c, coverage& m, dice& d, float x, float ground, float height, rgb bark,
              rgb leaf_dark, rgb leaf_light) {
  const float lean = roll(d, -0.08f, 0.08f) * height;
  const point base{x, ground};
  const point fork{x + lean, ground - height * 0.5f};
  add_stroke(m, {base, {x + lean * 0.4f, ground - height * 0.25f}, fork}, height * 0.075f,
             height * 0.045f);
  const float crown_y = ground - height * 0.78f;
  std::vector<point> clumps;
  const int branches = 3 + static_cast<int>(roll(d) * 2);
  for (int i = 0; i < branches; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(branches);
    const point tip{x + lean + (t - 0.5f) * height * 0.75f + roll(d, -0.05f, 0.05f) * height,
                    crown_y + roll(d, -0.12f, 0.1f) * height};
    const point mid{(fork.x + tip.x) / 2 + roll(d, -0.04f, 0.04f) * height, (fork.y + tip.y) / 2};
    add_stroke(m, {fork, mid, tip}, height * 0.04f, height * 0.015f);
    clumps.push_back(tip);
  }
  clumps.push_back({x + lean, crown_y - height * 0.14f});
  apply_colour(c, m, bark);
  for (const point& p : clumps) {
    for (int k = 0; k < 5; ++k) {
      add_disc(m, p.x + roll(d, -0.11f, 0.11f) * height, p.y + roll(d, -0.06f, 0.06f) * height,
               height * roll(d, 0.06f, 0.1f));
    }
  }
  apply_colour(c, m, leaf_dark);
  for (const point& p : clumps) {
    for (int k = 0; k < 3; ++k) {
      add_disc(m, p.x + roll(d, -0.09f, 0.05f) * height, p.y + roll(d, -0.08f, 0.0f) * height,
               height * roll(d, 0.035f, 0.06f));
    }
  }
  apply_colour(c, m, leaf_light);
}

void palm(canvas& c, coverage& m, float x, float ground, float height, float lean, rgb trunk,
          rgb leaf, bool coconuts = true) {
  std::vector<point> stem;
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    stem.push_back({x + lean * height * t * t, ground - height * t});
  }
  add_stroke(m, stem, height * 0.075f, height * 0.045f);
  apply_colour(c, m, trunk);
  for (int i = 1; i < 12; i += 2) {
    const point p = stem[static_cast<std::size_t>(i)];
    add_segment(m, {p.x - height * 0.03f, p.y}, {p.x + height * 0.03f, p.y - height * 0.01f}, 1.5f,
                1.5f);
  }
  apply_colour(c, m, mix(trunk, hex(0x000000), 0.25f), 0.6f);
  const point top = stem.back();
  static constexpr std::array<float, 8> angles = {-170, -140, -110, -75, -40, -10, 200, 160};
  for (std::size_t k = 0; k < angles.size(); ++k) {
    const float a = angles[k] * pi / 180.0f;
    const float len = height * (k % 2 == 0 ? 0.6f : 0.5f);
    std::vector<point> left, right;
    for (int i = 0; i <= 10; ++i) {
      const float t = static_cast<float>(i) / 10.0f;
      const point p{top.x + std::cos(a) * len * t,
                    top.y + std::sin(a) * len * t + 0.55f * len * t * t};
      const float dx = std::cos(a), dy = std::sin(a) + 1.1f * t;
      const float dl = std::sqrt(dx * dx + dy * dy);
      const float wdt = height * 0.075f * std::sin(pi * std::min(1.0f, t * 1.15f + 0.05f));
      left.push_back({p.x - dy / dl * wdt, p.y + dx / dl * wdt});
      right.push_back({p.x + dy / dl * wdt * 0.4f, p.y - dx / dl * wdt * 0.4f});
    }
    std::vector<point> leaf_shape = left;
    leaf_shape.insert(leaf_shape.end(), right.rbegin(), right.rend());
    add_polygon(m, leaf_shape);
    apply_colour(c, m, k % 3 == 0 ? mix(leaf, hex(0x000000), 0.2f) : leaf);
  }
  if (!coconuts) return;
  add_disc(m, top.x - height * 0.03f, top.y + height * 0.04f, height * 0.03f);
  add_disc(m, top.x + height * 0.025f, top.y + height * 0.045f, height * 0.028f);
  apply_colour(c, m, hex(0x7A5532));
}

void pine(canvas& c, coverage& m, float x, float ground, float height, rgb colour, float snow) {
  add_rect(m, x - height * 0.04f, ground - height * 0.2f, x + height * 0.04f, ground);
  apply_colour(c, m, hex(0x5B4633));
  for (int i = 0; i < 3; ++i) {
    const float fi = static_cast<float>(i);
    const float top = ground - height * (0.55f + 0.22f * fi);
    const float bottom = ground - height * (0.12f + 0.22f * fi);
    const float half = height * (0.3f - 0.07f * fi);
    add_polygon(m, {{x, top - height * 0.2f}, {x + half, bottom}, {x - half, bottom}});
  }
  apply_colour(c, m, colour);
  if (snow > 0) {
    for (int i = 0; i < 3; ++i) {
      const float fi = static_cast<float>(i);
      const float top = ground - height * (0.75f + 0.22f * fi);
      const float half = height * (0.3f - 0.07f * fi) * 0.45f;
      add_polygon(m, {{x, top},
                      {x + half, top + height * 0.12f},
                      {x, top + height * 0.09f},
                      {x - half, top + height * 0.12f}});
    }
    apply_colour(c, m, white, snow);
  }
}

// Rows of little wave crests, closer together toward the horizon.
void wave_lines(canvas& c, coverage& m, dice& d, float y0, float y1, int count, rgb colour,
                float opacity) {
  for (int i = 0; i < count; ++i) {
    const float t = roll(d);
    const float y = y0 + (y1 - y0) * t * t;
    const float len = 14 + 70 * t;
    const float x = roll(d, -20, static_cast<float>(pic_w));
    const float amp = 1.0f + 3.0f * t;
    std::vector<point> pts;
    for (int k = 0; k <= 8; ++k) {
      const float f = static_cast<float>(k) / 8.0f;
      pts.push_back({x + len * f, y - std::sin(f * pi) * amp});
    }
    add_stroke(m, pts, 0.8f + 2.0f * t);
  }
  apply_colour(c, m, colour, opacity);
}

void sailboat(canvas& c, coverage& m, float x, float y, float s, rgb hull, rgb sail) {
  add_polygon(
      m, {{x - s, y}, {x + s, y}, {x + 0.7f * s, y + 0.32f * s}, {x - 0.72f * s, y + 0.32f * s}});
  apply_colour(c, m, hull);
  add_polygon(m, {{x + 0.08f * s, y - 0.12f * s},
                  {x + 0.08f * s, y - 1.7f * s},
                  {x + 0.9f * s, y - 0.12f * s}});
  add_polygon(m, {{x - 0.04f * s, y - 1.45f * s},
                  {x - 0.04f * s, y - 0.14f * s},
                  {x - 0.75f * s, y - 0.14f * s}});
  apply_colour(c, m, sail);
}

struct tower {
  float x0, x1, top;
};

std::vector<tower> skyline(canvas& c, coverage& m, dice& d, float base, float lo, float hi,
                           float min_w, float max_w, rgb colour) {
  std::vector<tower> towers;
  float x = roll(d, -30, 0);
  while (x < static_cast<float>(pic_w) + 10) {
    const float w = roll(d, min_w, max_w);
    const float h = roll(d, lo, hi) * (roll(d) < 0.15f ? 1.45f : 1.0f);
    towers.push_back({x, x + w - 2, base - h});
    add_rect(m, x, base - h, x + w - 2, base + 1);
    if (roll(d) < 0.22f) add_rect(m, x + w / 2 - 1.5f, base - h - h * 0.18f, x + w / 2, base - h);
    if (roll(d) < 0.3f)
      add_polygon(m,
                  {{x, base - h}, {x + (w - 2) / 2, base - h - w * 0.35f}, {x + w - 2, base - h}});
    x += w;
  }
  apply_colour(c, m, colour);
  return towers;
}

void windows(canvas& c, coverage& m, dice& d, const std::vector<tower>& towers, float base,
             rgb colour, float chance, float opacity) {
  for (const tower& t : towers) {
    for (float y = t.top + 6; y < base - 6; y += 9) {
      for (float x = t.x0 + 4; x < t.x1 - 4; x += 7) {
        if (roll(d) < chance) add_rect(m, x, y, x + 3.5f, y + 4.5f);
      }
    }
  }
  apply_colour(c, m, colour, opacity);
}

void grass_tufts(canvas& c, coverage& m, dice& d, float y0, float y1, int count, rgb colour,
                 float opacity) {
  for (int i = 0; i < count; ++i) {
    const float t = roll(d);
    const float y = y0 + (y1 - y0) * t;
    const float x = roll(d, 0, static_cast<float>(pic_w));
    const float s = 3 + 9 * t;
    for (int k = -2; k <= 2; ++k) {
      const float kk = static_cast<float>(k);
      add_stroke(
          m, {{x + kk * s * 0.15f, y}, {x + kk * s * 0.45f, y - s * (1.1f - 0.15f * std::abs(kk))}},
          std::max(1.0f, s * 0.14f), 0.6f);
    }
  }
  apply_colour(c, m, colour, opacity);
}

// ---------------------------------------------------------------------------------------------
// The backgrounds

void draw_outback(canvas& c, coverage& m, dice& d) {
  constexpr float hz = 245;
  fill(c, vertical_ramp(0, hz, {{0, hex(0x86B7DA)}, {0.6f, hex(0xF2DDBE)}, {1, hex(0xF7C48C)}}));
  sun(c, m, 560, 62, 24, hex(0xFFF3CF), hex(0xFFD083));
  add_polygon(m, ridge(hz + 5, [](float x) {
                const float a = std::exp(-std::pow((x - 120) / 70, 6.0f)) * 42;
                const float b = std::exp(-std::pow((x - 395) / 55, 4.0f)) * 28;
                const float e = std::exp(-std::pow((x - 600) / 60, 6.0f)) * 20;
                return hz - 4 - a - b - e - 3 * std::sin(x * 0.05f);
              }));
  apply_paint(c, m, vertical(hz - 60, hex(0xB86D63), hz, hex(0xC98566)));
  add_polygon(m, ridge(static_cast<float>(pic_h) + 2, [](float x) {
                return hz + 4 * std::sin(x * 0.013f) + 2 * std::sin(x * 0.05f);
              }));
  apply_paint(c, m, vertical(hz, hex(0xDB8453), pic_h, hex(0xA94B2C)));
  for (int i = 0; i < 18; ++i) {
    const float y = roll(d, hz + 10, pic_h - 5);
    const float t = (y - hz) / (pic_h - hz);
    add_ellipse(m, roll(d, 0, pic_w), y, 30 + 90 * t, 1.2f + 2.5f * t);
  }
  apply_colour(c, m, hex(0xE9A06B), 0.35f);
  // Spinifex hummocks: a low mound with spiky blades standing out of it.
  std::vector<point> hummocks;
  for (int i = 0; i < 24; ++i) {
    const float y = roll(d, hz + 6, pic_h + 6);
    hummocks.push_back({roll(d, 0, pic_w), y});
  }
  std::sort(hummocks.begin(), hummocks.end(), [](point a, point b) { return a.y < b.y; });
  for (const point& h : hummocks) {
    const float s = 3 + 15 * (h.y - hz) / (pic_h - hz);
    add_ellipse(m, h.x, h.y, s * 1.6f, s * 0.55f);
    apply_colour(c, m, hex(0x8E8A48));
    for (int k = -4; k <= 4; ++k) {
      const float kk = static_cast<float>(k);
      add_stroke(m,
                 {{h.x + kk * s * 0.3f, h.y},
                  {h.x + kk * s * 0.55f, h.y - s * (1.3f - 0.08f * std::abs(kk))}},
                 std::max(1.0f, s * 0.13f), 0.5f);
    }
    apply_colour(c, m, hex(0xB8AF62));
  }
  gum_tree(c, m, d, 34, hz + 45, 160, hex(0xEFE6D8), hex(0x6F8A4E), hex(0x93AA67));
}

void draw_desert(canvas& c, coverage& m, dice& d) {
  constexpr float hz = 215;
  fill(c, vertical_ramp(0, hz, {{0, hex(0x8DC2E6)}, {0.7f, hex(0xE8E6D4)}, {1, hex(0xF8E2BA)}}));
  sun(c, m, 110, 75, 30, hex(0xFFFBEA), hex(0xFFF0C2));
  struct layer {
    float base, amp, freq, phase;
    rgb top, bottom;
  };
  const std::array<layer, 4> layers = {
      {{hz, 14, 0.011f, 1.0f, hex(0xEDC596), hex(0xE6B47F)},
       {hz + 40, 22, 0.009f, 2.5f, hex(0xE9AE6F), hex(0xDF9A5A)},
       {hz + 95, 30, 0.007f, 0.4f, hex(0xE39B58), hex(0xD5823F)},
       {hz + 160, 26, 0.006f, 4.0f, hex(0xDA8A45), hex(0xC56F33)}}};
  for (const layer& l : layers) {
    auto crest = [&](float x) {
      const float u = std::sin(x * l.freq + l.phase);
      return l.base - l.amp * (0.5f + 0.5f * u * std::abs(u)) - 4 * std::sin(x * l.freq * 3.1f);
    };
    add_polygon(m, ridge(static_cast<float>(pic_h) + 2, crest, 4));
    apply_paint(c, m, vertical(l.base - l.amp, l.top, l.base + 70, l.bottom));
    // The shadowed lee side of each crest.
    std::vector<point> shade;
    for (float x = -2; x <= pic_w + 6; x += 4) shade.push_back({x, crest(x)});
    for (float x = pic_w + 6; x >= -2; x -= 4) {
      const float slope = crest(x + 2) - crest(x - 2);
      shade.push_back({x, crest(x) + std::max(0.0f, slope) * 9 + 1});
    }
    add_polygon(m, shade);
    apply_colour(c, m, mix(l.bottom, hex(0x8A4A3A), 0.35f), 0.35f);
    for (int i = 0; i < 7; ++i) {
      const float x = roll(d, 0, pic_w), len = roll(d, 30, 90);
      std::vector<point> ripple;
      for (int k = 0; k <= 6; ++k) {
        const float px = x + len * static_cast<float>(k) / 6.0f;
        ripple.push_back({px, crest(px) + 14 + std::sin(static_cast<float>(k)) * 2 +
                                  static_cast<float>(i % 3) * 9});
      }
      add_stroke(m, ripple, 1.2f);
    }
    apply_colour(c, m, mix(l.top, white, 0.3f), 0.3f);
  }
}

void draw_ocean(canvas& c, coverage& m, dice& d) {
  constexpr float hz = 190;
  fill(c, vertical_ramp(0, hz, {{0, hex(0x5C9AD6)}, {1, hex(0xD5EBF5)}}));
  cloud(c, m, roll(d, 60, 180), roll(d, 50, 80), 22, 0.9f);
  cloud(c, m, roll(d, 430, 590), roll(d, 40, 90), 17, 0.85f);
  const float sx = roll(d, 380, 520);
  glow(c, sx, hz - 50, 260, 140, hex(0xFFF2D0), 0.35f);
  add_polygon(m, ridge(hz + 1, [](float x) {
                return hz - std::max(0.0f, 16 - std::pow((x - 40) / 22, 2.0f)) * 1.0f -
                       std::max(0.0f, 10 - std::pow((x - 95) / 30, 2.0f));
              }));
  apply_colour(c, m, hex(0x86A9BF));
  add_rect(m, 0, hz, pic_w, pic_h);
  apply_paint(
      c, m,
      vertical_ramp(hz, pic_h, {{0, hex(0x64AFCF)}, {0.35f, hex(0x3B86B5)}, {1, hex(0x1E5A8C)}}));
  for (int i = 0; i < 60; ++i) {
    const float t = roll(d);
    const float y = hz + 3 + (pic_h - hz) * t * t * 0.7f;
    const float w = 4 + 18 * t;
    const float x = sx + roll(d, -1, 1) * (25 + 90 * t);
    add_rect(m, x - w / 2, y, x + w / 2, y + 1 + 1.5f * t);
  }
  apply_colour(c, m, hex(0xFFF6DC), 0.55f);
  wave_lines(c, m, d, hz + 4, pic_h, 70, hex(0xDDF1FA), 0.45f);
}

void coral_branch(coverage& m, dice& d, point from, float angle, float len, float width,
                  int depth) {
  const point to{from.x + std::cos(angle) * len, from.y + std::sin(angle) * len};
  add_stroke(m, {from, to}, width, width * 0.75f);
  if (depth <= 0) {
    add_disc(m, to.x, to.y, width * 0.5f);
    return;
  }
  coral_branch(m, d, to, angle - roll(d, 0.25f, 0.6f), len * 0.72f, width * 0.75f, depth - 1);
  coral_branch(m, d, to, angle + roll(d, 0.25f, 0.6f), len * 0.72f, width * 0.75f, depth - 1);
}

void draw_reef(canvas& c, coverage& m, dice& d) {
  fill(c,
       vertical_ramp(0, pic_h, {{0, hex(0x8FE0E6)}, {0.45f, hex(0x3FA3C8)}, {1, hex(0x1C5E8C)}}));
  for (int i = 0; i < 6; ++i) {
    const float x = roll(d, 40, 600), spread = roll(d, 25, 60), drift = roll(d, -90, 90);
    add_polygon(m, {{x - spread * 0.3f, -5},
                    {x + spread * 0.3f, -5},
                    {x + drift + spread, pic_h},
                    {x + drift - spread, pic_h}});
    apply_paint(c, m, vertical(0, white, pic_h, hex(0x3FA3C8)), 0.12f);
  }
  add_polygon(
      m, ridge(-5, [](float x) { return 10 + 3 * std::sin(x * 0.05f) + 2 * std::sin(x * 0.13f); }));
  apply_colour(c, m, hex(0xC9F2F2), 0.6f);
  add_polygon(m, ridge(pic_h + 2, [](float x) {
                return 345 + 8 * std::sin(x * 0.012f + 1) + 4 * std::sin(x * 0.04f);
              }));
  apply_paint(c, m, vertical(335, hex(0xF0DDB0), pic_h, hex(0xC7AE7C)));
  const std::array<rgb, 4> corals = {hex(0xF28B8B), hex(0xF7A65E), hex(0xB98BD8), hex(0xF5C15A)};
  for (int i = 0; i < 9; ++i) {
    const float x = static_cast<float>(i) * 75 + roll(d, -20, 20);
    const float base = 352 + roll(d, -6, 10);
    if (i % 3 == 1) {
      // A brain coral mound, half sunk in the sand, with its winding grooves.
      const float rx = roll(d, 30, 42), ry = roll(d, 22, 28);
      std::vector<point> mound;
      for (int k = 0; k <= 24; ++k) {
        const float a = pi + pi * static_cast<float>(k) / 24.0f;
        mound.push_back({x + std::cos(a) * rx, base + 6 + std::sin(a) * ry});
      }
      add_polygon(m, mound);
      apply_paint(c, m,
                  vertical(base - ry,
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
        add_stroke(m, groove, 1.6f);
      }
      apply_colour(c, m, hex(0x7A3B3B), 0.25f);
    } else {
      coral_branch(m, d, {x, base + 8}, -pi / 2 + roll(d, -0.2f, 0.2f), roll(d, 24, 34), 9, 3);
      apply_colour(c, m, corals[static_cast<std::size_t>(i) % corals.size()]);
    }
  }
  for (int i = 0; i < 5; ++i) {
    const float x = roll(d, 0, pic_w);
    std::vector<point> weed;
    const float h = roll(d, 60, 120);
    for (int k = 0; k <= 10; ++k) {
      const float t = static_cast<float>(k) / 10.0f;
      weed.push_back({x + std::sin(t * 5 + static_cast<float>(i)) * 8, pic_h - h * t});
    }
    add_stroke(m, weed, 7, 2);
  }
  apply_colour(c, m, hex(0x4FA36E), 0.85f);
  for (int i = 0; i < 22; ++i) {
    const float x = roll(d, 0, pic_w), y = roll(d, 20, 330), r = roll(d, 2, 6);
    add_field(m, x - r - 2, y - r - 2, x + r + 2, y + r + 2, [=](float px, float py) {
      const float dist = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      return 1.2f - std::abs(dist - r) * 1.3f;
    });
  }
  apply_colour(c, m, white, 0.55f);
}

void draw_beach(canvas& c, coverage& m, dice& d) {
  constexpr float hz = 180;
  fill(c, vertical_ramp(0, hz, {{0, hex(0x6FB4E6)}, {1, hex(0xDDF0F8)}}));
  sun(c, m, 540, 62, 26, hex(0xFFFBE8), hex(0xFFF1BF));
  cloud(c, m, roll(d, 90, 250), roll(d, 45, 75), 20, 0.9f);
  add_rect(m, 0, hz, pic_w, 290);
  apply_paint(
      c, m,
      vertical_ramp(hz, 280, {{0, hex(0x3C92C2)}, {0.6f, hex(0x4FB8C9)}, {1, hex(0x8FDDD5)}}));
  wave_lines(c, m, d, hz + 3, 262, 30, white, 0.5f);
  auto shore = [](float x) { return 268 + 9 * std::sin(x * 0.018f) + 4 * std::sin(x * 0.05f + 1); };
  add_polygon(m, ridge(pic_h + 2, [&](float x) { return shore(x) - 7; }));
  apply_colour(c, m, white, 0.85f);
  add_polygon(m, ridge(pic_h + 2, shore));
  apply_paint(
      c, m,
      vertical_ramp(262, pic_h, {{0, hex(0xD9C49A)}, {0.12f, hex(0xF2DDB0)}, {1, hex(0xEBC98E)}}));
  add_polygon(m, ridge(pic_h + 2, [&](float x) { return shore(x) + 3; }));
  apply_paint(
      c, m,
      [&](float x, float y) {
        return mix(hex(0xC9AE7E), hex(0xF2DDB0), smooth(shore(x) + 2, shore(x) + 16, y));
      },
      0.6f);
  for (int i = 0; i < 140; ++i) {
    const float y = roll(d, 290, pic_h);
    add_disc(m, roll(d, 0, pic_w), y, roll(d, 0.5f, 1.3f));
  }
  apply_colour(c, m, hex(0xB89A68), 0.5f);
  palm(c, m, 585, 372, 220, -0.25f, hex(0x9C7A55), hex(0x4E9A4E));
}

void draw_city(canvas& c, coverage& m, dice& d) {
  constexpr float base = 300;
  fill(
      c,
      vertical_ramp(
          0, base,
          {{0, hex(0x4E5F9E)}, {0.45f, hex(0xA889B6)}, {0.8f, hex(0xF0A988)}, {1, hex(0xF8C58E)}}));
  glow(c, 470, base - 30, 230, 130, hex(0xFFD9A0), 0.45f);
  add_disc(m, 470, base - 40, 26);
  apply_colour(c, m, hex(0xFFE3B0), 0.9f);
  for (int i = 0; i < 14; ++i) add_disc(m, roll(d, 0, pic_w), roll(d, 8, 90), roll(d, 0.6f, 1.2f));
  apply_colour(c, m, white, 0.7f);
  skyline(c, m, d, base, 60, 120, 22, 44, hex(0x8C7FA8));
  const auto near = skyline(c, m, d, base, 25, 95, 26, 52, hex(0x3D3A5C));
  windows(c, m, d, near, base, hex(0xFFD88A), 0.35f, 0.85f);
  add_rect(m, 0, base, pic_w, pic_h);
  apply_paint(c, m, vertical(base, hex(0x3B4A78), pic_h, hex(0x1F2A4E)));
  for (const tower& t : near) {
    for (int k = 0; k < 3; ++k) {
      const float x = roll(d, t.x0, t.x1), y = base + roll(d, 4, 60);
      add_rect(m, x, y, x + roll(d, 6, 16), y + 1.6f);
    }
  }
  apply_colour(c, m, hex(0xFFCF8A), 0.45f);
  wave_lines(c, m, d, base + 4, pic_h, 24, hex(0xB9A8D6), 0.25f);
}

void draw_harbour(canvas& c, coverage& m, dice& d) {
  constexpr float hz = 250;
  fill(c, vertical_ramp(0, hz, {{0, hex(0x6FAEE0)}, {1, hex(0xE4F1F7)}}));
  cloud(c, m, roll(d, 250, 400), roll(d, 40, 70), 18, 0.85f);
  add_polygon(m, ridge(hz + 2, [](float x) {
                return hz - 28 - 14 * std::sin(x * 0.01f + 0.5f) - 6 * std::sin(x * 0.035f);
              }));
  apply_colour(c, m, hex(0xA7C3BD));
  skyline(c, m, d, hz + 1, 10, 46, 14, 26, hex(0xB4BFCB));
  // The arch bridge on the left.
  std::vector<point> arch;
  for (int i = 0; i <= 24; ++i) {
    const float t = static_cast<float>(i) / 24.0f;
    arch.push_back({-70 + 230 * t, hz - 30 - 62 * (1 - (2 * t - 1) * (2 * t - 1))});
  }
  add_stroke(m, arch, 7);
  std::vector<point> arch_low;
  for (int i = 0; i <= 24; ++i) {
    const float t = static_cast<float>(i) / 24.0f;
    arch_low.push_back({-62 + 214 * t, hz - 24 - 52 * (1 - (2 * t - 1) * (2 * t - 1))});
  }
  add_stroke(m, arch_low, 3);
  for (int i = 1; i < 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    const float x = -70 + 230 * t;
    add_rect(m, x - 0.8f, hz - 30 - 62 * (1 - (2 * t - 1) * (2 * t - 1)), x + 0.8f, hz - 30);
  }
  add_rect(m, -5, hz - 34, 210, hz - 27);
  add_rect(m, 156, hz - 58, 174, hz);
  apply_colour(c, m, hex(0x66707F));
  // Sail roofs on the right-hand point.
  add_rect(m, 500, hz - 16, 650, hz + 1);
  apply_colour(c, m, hex(0xD9CBB4));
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
    add_polygon(m, shell);
  }
  apply_paint(c, m, vertical(hz - 70, hex(0xFFFFFF), hz - 16, hex(0xE7E1D6)));
  add_rect(m, 0, hz, pic_w, pic_h);
  apply_paint(c, m, vertical_ramp(hz, pic_h, {{0, hex(0x5FA6CC)}, {1, hex(0x24628F)}}));
  wave_lines(c, m, d, hz + 3, pic_h, 60, hex(0xDDEFF7), 0.4f);
  sailboat(c, m, 360, hz + 22, 12, hex(0x3A4A62), white);
  sailboat(c, m, roll(d, 560, 610), hz + 70, 22, hex(0x8C3B3B), hex(0xFFF8EC));
  sailboat(c, m, 45, hz + 110, 28, hex(0x2F4F6F), white);
}

void draw_sky(canvas& c, coverage& m, dice& d) {
  fill(c,
       vertical_ramp(0, pic_h, {{0, hex(0x4B8FD8)}, {0.75f, hex(0xA9D6F2)}, {1, hex(0xD5ECF7)}}));
  sun(c, m, 90, 70, 30, hex(0xFFFCEB), hex(0xFFF4C8));
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * pi / 6 + 0.2f;
    add_segment(m, {90 + std::cos(a) * 44, 70 + std::sin(a) * 44},
                {90 + std::cos(a) * 70, 70 + std::sin(a) * 70}, 4, 1);
  }
  apply_colour(c, m, hex(0xFFF4C8), 0.6f);
  cloud(c, m, roll(d, 400, 560), roll(d, 50, 90), 28, 0.95f);
  cloud(c, m, roll(d, 230, 320), roll(d, 300, 330), 24, 0.9f);
  cloud(c, m, roll(d, 560, 640), roll(d, 240, 290), 20, 0.85f);
  cloud(c, m, roll(d, 20, 90), roll(d, 250, 300), 18, 0.85f);
  for (int i = 0; i < 5; ++i) {
    const float x = roll(d, 200, 440), y = roll(d, 30, 110), s = roll(d, 5, 9);
    add_stroke(m, {{x - s, y - s * 0.4f}, {x - s * 0.4f, y - s * 0.55f}, {x, y}}, 1.8f);
    add_stroke(m, {{x, y}, {x + s * 0.4f, y - s * 0.55f}, {x + s, y - s * 0.4f}}, 1.8f);
  }
  apply_colour(c, m, hex(0x3B4A5E), 0.75f);
  add_polygon(m, ridge(pic_h + 2, [](float x) {
                return 372 + 10 * std::sin(x * 0.01f) + 5 * std::sin(x * 0.03f);
              }));
  apply_paint(c, m, vertical(360, hex(0x8DBA72), pic_h, hex(0x5E9250)));
}

void draw_night(canvas& c, coverage& m, dice& d) {
  fill(
      c,
      vertical_ramp(
          0, pic_h,
          {{0, hex(0x0B1230)}, {0.6f, hex(0x1D2A5C)}, {0.85f, hex(0x3A3C72)}, {1, hex(0x5A4A78)}}));
  for (int i = 0; i < 40; ++i) {
    const float t = static_cast<float>(i) / 40.0f;
    glow(c, 640 * t, 40 + 260 * t + roll(d, -10, 10), roll(d, 40, 70), hex(0x8C94C8), 0.12f);
  }
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < 70; ++i)
      add_disc(m, roll(d, 0, pic_w), roll(d, 0, 340), 0.5f + 0.45f * static_cast<float>(pass));
    apply_colour(c, m, hex(0xF4F1FF), 0.45f + 0.25f * static_cast<float>(pass));
  }
  // The Southern Cross, with the small fifth star.
  const point cross{78, 68};
  const std::array<std::array<float, 3>, 5> stars = {
      {{0, -40, 3.0f}, {6, 40, 3.5f}, {-29, 1, 3.2f}, {28, -7, 2.7f}, {14, 17, 2.0f}}};
  for (const auto& s : stars) {
    glow(c, cross.x + s[0], cross.y + s[1], s[2] * 6, hex(0xDCE4FF), 0.5f);
    for (const auto& a : {0.0f, pi / 2}) {
      add_ellipse(m, cross.x + s[0], cross.y + s[1], s[2] * 2.6f, 0.7f, a);
    }
    add_disc(m, cross.x + s[0], cross.y + s[1], s[2] * 0.65f);
  }
  apply_colour(c, m, white);
  glow(c, 555, 70, 90, hex(0xFFF1C8), 0.25f);
  add_field(m, 520, 35, 590, 105, [](float x, float y) {
    const float outer = 30 - std::sqrt((x - 555) * (x - 555) + (y - 70) * (y - 70)) + 0.5f;
    const float inner = std::sqrt((x - 568) * (x - 568) + (y - 62) * (y - 62)) - 27 + 0.5f;
    return std::min(outer, inner);
  });
  apply_colour(c, m, hex(0xFFF3CF));
  add_polygon(m, ridge(pic_h + 2, [](float x) {
                return 330 - 22 * std::exp(-std::pow((x - 480) / 90, 2.0f)) +
                       6 * std::sin(x * 0.02f);
              }));
  apply_colour(c, m, hex(0x1A1F3F));
  add_polygon(m, ridge(pic_h + 2, [](float x) {
                return 360 + 8 * std::sin(x * 0.012f + 2) + 3 * std::sin(x * 0.05f);
              }));
  apply_colour(c, m, hex(0x0E1228));
}

void draw_rainforest(canvas& c, coverage& m, dice& d) {
  fill(c, vertical_ramp(0, pic_h, {{0, hex(0xD4EBCB)}, {0.5f, hex(0x8DBE84)}, {1, hex(0x2F5E3A)}}));
  glow(c, 470, 0, 380, 300, hex(0xFBFBE0), 0.5f);
  const std::array<rgb, 3> depth = {hex(0x9CC497), hex(0x6E9E6A), hex(0x3E6B45)};
  for (int layer = 0; layer < 3; ++layer) {
    const float lf = static_cast<float>(layer);
    for (int i = 0; i < 6 - layer; ++i) {
      const float x = roll(d, 0, pic_w), w = 8 + 8 * lf;
      add_stroke(m, {{x, pic_h + 5}, {x + roll(d, -10, 10), 180}, {x + roll(d, -15, 15), -5}}, w,
                 w * 0.6f);
    }
    for (int i = 0; i < 12; ++i)
      add_disc(m, roll(d, -20, 660), roll(d, -20, 40 + 20 * lf), roll(d, 30, 60));
    apply_colour(c, m, depth[static_cast<std::size_t>(layer)]);
  }
  for (int i = 0; i < 5; ++i) {
    const float x = roll(d, 260, 640);
    add_polygon(m, {{x, -5}, {x + 30, -5}, {x - 160, pic_h}, {x - 220, pic_h}});
  }
  apply_colour(c, m, hex(0xFFFFE6), 0.1f);
  for (int i = 0; i < 7; ++i) {
    const float x = roll(d, 0, pic_w), len = roll(d, 60, 160);
    std::vector<point> vine;
    for (int k = 0; k <= 8; ++k) {
      const float t = static_cast<float>(k) / 8.0f;
      vine.push_back({x + std::sin(t * 4) * 6, -2 + len * t});
    }
    add_stroke(m, vine, 2.5f, 1.5f);
  }
  apply_colour(c, m, hex(0x35603A), 0.8f);
  add_polygon(m, ridge(pic_h + 2, [](float x) { return 350 + 8 * std::sin(x * 0.015f + 2); }));
  apply_paint(c, m, vertical(340, hex(0x4A7A45), pic_h, hex(0x24462A)));
  // Tree ferns in the understorey.
  palm(c, m, roll(d, 40, 80), 372, 150, 0.12f, hex(0x4B3B2C), hex(0x5E9F57), false);
  palm(c, m, roll(d, 560, 600), 380, 130, -0.1f, hex(0x463628), hex(0x6AAE5F), false);
  // Big leaves in the corners.
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 6; ++i) {
      const float x = side == 0 ? roll(d, -20, 110) : roll(d, 530, 660);
      const float a = (side == 0 ? -0.6f : -2.5f) + roll(d, -0.5f, 0.5f);
      const float len = roll(d, 70, 110);
      const point base{x, pic_h + 10};
      const point tip{x + std::cos(a) * len, pic_h + 10 + std::sin(a) * len};
      add_ellipse(m, (base.x + tip.x) / 2, (base.y + tip.y) / 2, len / 2, len * 0.16f, a);
    }
  }
  apply_paint(c, m, vertical(280, hex(0x4E8F4E), pic_h, hex(0x1F4A2A)));
  grass_tufts(c, m, d, 360, 400, 30, hex(0x2A5A33), 0.9f);
  for (const rgb colour : {hex(0xE8656B), hex(0xF4A3B8), hex(0xF6D36B)}) {
    for (int i = 0; i < 5; ++i) {
      const float x = roll(d, 0, pic_w), y = roll(d, 355, 395);
      for (int k = 0; k < 5; ++k) {
        const float a = static_cast<float>(k) * 2 * pi / 5;
        add_disc(m, x + std::cos(a) * 3.2f, y + std::sin(a) * 3.2f, 2.6f);
      }
    }
    apply_colour(c, m, colour, 0.95f);
  }
}

void draw_bush(canvas& c, coverage& m, dice& d) {
  constexpr float hz = 255;
  fill(c, vertical_ramp(0, hz, {{0, hex(0x94C4E3)}, {1, hex(0xEDF2E2)}}));
  sun(c, m, 120, 60, 22, hex(0xFFFBEA), hex(0xFFF6D6));
  cloud(c, m, roll(d, 380, 560), roll(d, 45, 80), 18, 0.85f);
  add_polygon(m, ridge(pic_h, [](float x) {
                return hz - 30 - 18 * std::sin(x * 0.008f + 1) - 8 * std::sin(x * 0.03f);
              }));
  apply_colour(c, m, hex(0xA9BFA6));
  add_polygon(m, ridge(pic_h, [](float x) {
                return hz - 6 - 10 * std::sin(x * 0.012f + 3) - 4 * std::sin(x * 0.04f);
              }));
  apply_colour(c, m, hex(0x8EA676));
  add_polygon(m, ridge(pic_h + 2, [](float x) { return hz + 10 + 6 * std::sin(x * 0.01f); }));
  apply_paint(c, m, vertical(hz, hex(0xD2C387), pic_h, hex(0xA79A5C)));
  grass_tufts(c, m, d, hz + 20, pic_h + 10, 70, hex(0x8B8A4A), 0.7f);
  gum_tree(c, m, d, roll(d, 30, 90), hz + 90, 220, hex(0xEDE6DA), hex(0x5F7D45), hex(0x86A05E));
  gum_tree(c, m, d, roll(d, 560, 610), hz + 70, 190, hex(0xE6DCCB), hex(0x657F4A), hex(0x8DA564));
  gum_tree(c, m, d, roll(d, 400, 470), hz + 18, 80, hex(0xE2D7C3), hex(0x73895A), hex(0x8FA26C));
}

void draw_snow(canvas& c, coverage& m, dice& d) {
  constexpr float hz = 270;
  fill(c, vertical_ramp(0, hz, {{0, hex(0x9EC5EA)}, {1, hex(0xEEF5FB)}}));
  struct peak {
    float x, top, half;
  };
  const std::array<peak, 4> peaks = {
      {{110, 95, 190}, {330, 55, 230}, {520, 110, 180}, {650, 140, 150}}};
  for (const peak& p : peaks) {
    add_polygon(m, {{p.x - p.half, hz + 5},
                    {p.x - p.half * 0.3f, p.top + 45},
                    {p.x, p.top},
                    {p.x + p.half * 0.25f, p.top + 40},
                    {p.x + p.half, hz + 5}});
  }
  apply_colour(c, m, hex(0x8A9FBF));
  for (const peak& p : peaks) {
    add_polygon(m, {{p.x, p.top},
                    {p.x + p.half * 0.25f, p.top + 40},
                    {p.x + p.half, hz + 5},
                    {p.x + p.half * 0.2f, hz + 5}});
  }
  apply_colour(c, m, hex(0x6F86A9), 0.6f);
  for (const peak& p : peaks) {
    const float drop = (hz - p.top) * 0.42f;
    add_polygon(m, {{p.x, p.top},
                    {p.x + p.half * 0.25f, p.top + 40},
                    {p.x + p.half * 0.42f, p.top + drop},
                    {p.x + p.half * 0.18f, p.top + drop * 0.8f},
                    {p.x, p.top + drop},
                    {p.x - p.half * 0.2f, p.top + drop * 0.78f},
                    {p.x - p.half * 0.45f, p.top + drop * 1.05f},
                    {p.x - p.half * 0.3f, p.top + 45}});
  }
  apply_paint(c, m, vertical(40, white, hz - 60, hex(0xDCE7F3)));
  add_polygon(m, ridge(pic_h + 2, [](float x) { return hz - 4 + 8 * std::sin(x * 0.01f + 1); }));
  apply_paint(c, m, vertical(hz, hex(0xF6FAFF), pic_h, hex(0xD6E3F0)));
  for (int i = 0; i < 10; ++i) {
    const float x = i < 5 ? roll(d, 0, 130) : roll(d, 510, 640);
    const float g = roll(d, hz + 20, pic_h - 10);
    pine(c, m, x, g, 30 + (g - hz) * 0.9f, hex(0x2F5D50), 0.9f);
  }
  for (int i = 0; i < 150; ++i)
    add_disc(m, roll(d, 0, pic_w), roll(d, 0, pic_h), roll(d, 0.8f, 2.2f));
  apply_colour(c, m, white, 0.85f);
}

void draw_parchment(canvas& c, coverage& m, dice& d) {
  const std::uint32_t seed = static_cast<std::uint32_t>(d.state);
  fill(c, [&](float x, float y) {
    const float n =
        value_noise(x / 60, y / 60, seed) * 0.6f + value_noise(x / 14, y / 14, seed + 7) * 0.4f;
    const float dx = (x - pic_w / 2.0f) / (pic_w / 2.0f), dy = (y - pic_h / 2.0f) / (pic_h / 2.0f);
    const float edge = smooth(0.55f, 1.35f, std::sqrt(dx * dx * 0.8f + dy * dy));
    return mix(mix(hex(0xF4E6C4), hex(0xE6D0A0), n), hex(0xB98E55), edge * 0.75f);
  });
  for (int i = 0; i < 10; ++i) {
    const float y = i < 5 ? 46 + static_cast<float>(i) * 13 : 300 + static_cast<float>(i - 5) * 13;
    const float x = roll(d, 50, 80);
    add_rect(m, x, y, x + roll(d, 200, 520), y + 1.3f);
  }
  apply_colour(c, m, hex(0x8A6A44), 0.18f);
  for (const float inset : {18.0f, 25.0f}) {
    add_polygon(m, {{inset, inset},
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
    add_polygon(m, star_points(corner.x, corner.y, 9, 3, 4, 0));
  }
  apply_colour(c, m, hex(0x8B6A3E), 0.7f);
  add_disc(m, 560, 335, 26);
  apply_colour(c, m, hex(0xA83A34));
  add_field(m, 530, 305, 590, 365, [](float x, float y) {
    const float r = std::sqrt((x - 560) * (x - 560) + (y - 335) * (y - 335));
    return 1.0f - std::abs(r - 17) * 0.8f;
  });
  add_polygon(m, star_points(560, 335, 9, 4, 7, -pi / 2));
  apply_colour(c, m, hex(0x7E2622), 0.8f);
}

void draw_stadium(canvas& c, coverage& m, dice& d) {
  constexpr float field_top = 232;
  fill(c, vertical_ramp(0, field_top,
                        {{0, hex(0x1B2547)}, {0.5f, hex(0x33447A)}, {1, hex(0x4A5A8E)}}));
  add_polygon(m, {{-5, 110}, {pic_w + 5, 110}, {pic_w + 5, field_top + 2}, {-5, field_top + 2}});
  apply_paint(c, m, vertical(110, hex(0x434A66), field_top, hex(0x2F3550)));
  const std::array<rgb, 6> crowd = {hex(0xE8C07A), hex(0xD9786A), hex(0x7FA7D6),
                                    hex(0xF1E6D0), hex(0x9CC58A), hex(0xC7A0D8)};
  for (std::size_t k = 0; k < crowd.size(); ++k) {
    for (float y = 122; y < field_top - 6; y += 7.5f) {
      for (float x = 3; x < pic_w; x += 7) {
        if (roll(d) < 1.0f / static_cast<float>(crowd.size()) * 0.85f)
          add_disc(m, x + roll(d, -1.5f, 1.5f), y + roll(d, -1, 1), 2.1f);
      }
    }
    apply_colour(c, m, crowd[k], 0.75f);
  }
  add_rect(m, -5, 104, pic_w + 5, 112);
  for (float y = 145; y < field_top; y += 30) add_rect(m, -5, y, pic_w + 5, y + 1.5f);
  apply_colour(c, m, hex(0x262B40), 0.8f);
  for (const float x : {60.0f, 580.0f}) {
    add_rect(m, x - 2.5f, 30, x + 2.5f, 110);
    add_rect(m, x - 22, 18, x + 22, 34);
    apply_colour(c, m, hex(0x5B6178));
    glow(c, x, 26, 160, hex(0xFFF6DA), 0.35f);
    for (int i = 0; i < 4; ++i) add_disc(m, x - 15 + static_cast<float>(i) * 10, 26, 3.5f);
    apply_colour(c, m, hex(0xFFFBEA));
  }
  add_rect(m, -5, field_top, pic_w + 5, pic_h + 2);
  apply_paint(c, m, [&](float, float y) {
    const float t = (y - field_top) / (pic_h - field_top);
    const float band = std::floor(std::sqrt(t) * 9);
    const rgb base = std::fmod(band, 2.0f) < 1 ? hex(0x4F9A4B) : hex(0x5DAA56);
    return mix(base, hex(0x3C7F3B), (1 - t) * 0.35f);
  });
  add_field(m, -10, field_top, pic_w + 10, pic_h, [](float x, float y) {
    const float u = (x - 320) / 420, v = (y - 420) / 170;
    const float r = std::sqrt(u * u + v * v);
    return 1.0f - std::abs(r - 1) * 170 / (1.2f + (y - field_top) * 0.012f);
  });
  apply_colour(c, m, white, 0.8f);
}

void draw_kitchen(canvas& c, coverage& m, dice& d) {
  constexpr float bench = 300;
  const std::uint32_t seed = static_cast<std::uint32_t>(d.state);
  fill(c, [&](float x, float y) {
    const float tile = 40;
    const float tx = std::fmod(x, tile), ty = std::fmod(y, tile);
    const int ix = static_cast<int>(x / tile), iy = static_cast<int>(y / tile);
    const bool grout = tx < 2 || ty < 2;
    const rgb base = mix(hex(0xF5EBD9), hex(0xEADCC2), hash2(ix, iy, seed) * 0.7f);
    const rgb shine = mix(base, white, (1 - ty / tile) * 0.25f);
    return grout ? hex(0xD9CAB0) : shine;
  });
  // A window with a glimpse of sky.
  add_rect(m, 446, 34, 604, 176);
  apply_colour(c, m, hex(0xF9F4EA));
  add_rect(m, 456, 44, 594, 166);
  apply_paint(c, m, vertical(44, hex(0x8EC3EA), 166, hex(0xDDEFF8)));
  cloud(c, m, 500, 90, 10, 0.9f);
  add_rect(m, 523, 44, 527, 166);
  add_rect(m, 456, 103, 594, 107);
  apply_colour(c, m, hex(0xF9F4EA));
  // A shelf with jars on the left.
  add_rect(m, 30, 128, 210, 136);
  apply_colour(c, m, hex(0xA8774B));
  for (int i = 0; i < 4; ++i) {
    const float x = 48 + static_cast<float>(i) * 42, h = roll(d, 28, 44);
    add_polygon(m, {{x, 128 - h}, {x + 26, 128 - h}, {x + 26, 128}, {x, 128}});
    apply_colour(c, m,
                 std::array<rgb, 4>{hex(0xD9A566), hex(0x9DBF9A), hex(0xE3C7A0),
                                    hex(0xC98C7A)}[static_cast<std::size_t>(i)],
                 0.9f);
    add_rect(m, x - 1, 128 - h - 6, x + 27, 128 - h);
    apply_colour(c, m, hex(0x8C6542));
  }
  add_rect(m, 0, bench, pic_w, bench + 34);
  apply_paint(c, m, [&](float x, float y) {
    const float grain = value_noise(x / 90, y / 3, seed + 3);
    return mix(hex(0xD7A16A), hex(0xB97E4A), grain * 0.8f);
  });
  add_rect(m, 0, bench, pic_w, bench + 3);
  apply_colour(c, m, hex(0xEBC18E));
  add_rect(m, 0, bench + 34, pic_w, pic_h);
  apply_paint(c, m, vertical(bench + 34, hex(0xE8DCC8), pic_h, hex(0xD3C4AC)));
  for (float x = 0; x < pic_w; x += 160) {
    add_rect(m, x + 4, bench + 44, x + 156, pic_h + 4);
    apply_colour(c, m, hex(0xF1E7D6));
    add_rect(m, x + 70, bench + 52, x + 90, bench + 56);
    apply_colour(c, m, hex(0x9A8A74));
  }
  add_rect(m, 0, bench + 34, pic_w, bench + 40);
  apply_colour(c, m, hex(0x000000), 0.12f);
}

void draw_parliament(canvas& c, coverage& m, dice& d) {
  constexpr float hz = 278;
  fill(c, vertical_ramp(0, hz, {{0, hex(0x86BDE8)}, {1, hex(0xE8F3F9)}}));
  cloud(c, m, roll(d, 60, 160), roll(d, 50, 80), 20, 0.85f);
  cloud(c, m, roll(d, 470, 590), roll(d, 40, 70), 16, 0.8f);
  add_polygon(m, ridge(pic_h, [](float x) { return hz - 12 - 10 * std::sin(x * 0.009f + 2); }));
  apply_colour(c, m, hex(0xA9C5B0));
  // The four-legged flag mast over the hill.
  add_polygon(m, {{250, hz - 40}, {318, 48}, {322, 48}, {262, hz - 40}});
  add_polygon(m, {{390, hz - 40}, {322, 48}, {318, 48}, {378, hz - 40}});
  add_rect(m, 319, 26, 321, 50);
  apply_colour(c, m, hex(0x8E96A3));
  add_rect(m, 321, 26, 353, 44);
  apply_colour(c, m, hex(0x203A7A));
  add_polygon(m, star_points(340, 38, 3.2f, 1.3f, 7, -pi / 2));
  apply_colour(c, m, white);
  add_rect(m, 321, 29, 337, 31);
  add_rect(m, 328, 26, 330, 35);
  apply_colour(c, m, white);
  add_rect(m, 321, 29.6f, 337, 30.4f);
  add_rect(m, 328.6f, 26, 329.4f, 35);
  apply_colour(c, m, hex(0xD0434A));
  // The long pale building with its colonnade.
  add_polygon(
      m,
      {{70, hz - 20}, {100, hz - 52}, {540, hz - 52}, {570, hz - 20}, {570, hz + 2}, {70, hz + 2}});
  apply_paint(c, m, vertical(hz - 52, hex(0xF3EDE1), hz, hex(0xD9CFBD)));
  add_rect(m, 100, hz - 58, 540, hz - 50);
  apply_colour(c, m, hex(0xCFC3AC));
  for (float x = 112; x < 530; x += 16) add_rect(m, x, hz - 44, x + 7, hz - 4);
  apply_colour(c, m, hex(0xB7AC98), 0.75f);
  // Lawns running down from the building.
  add_polygon(m,
              ridge(pic_h + 2, [](float x) { return hz + 2 + 0.00012f * (x - 320) * (x - 320); }));
  apply_paint(c, m, [](float x, float y) {
    const float band = std::floor((x - 320) / (30 + (y - hz) * 0.8f));
    const rgb base = std::fmod(std::abs(band), 2.0f) < 1 ? hex(0x79B064) : hex(0x86BB6E);
    return mix(base, hex(0x5C9450), clamp01((y - hz) / 140) * 0.4f);
  });
  add_polygon(m, {{300, hz + 2}, {340, hz + 2}, {390, pic_h + 2}, {250, pic_h + 2}});
  apply_colour(c, m, hex(0xE6DCC8));
  add_rect(m, 240, 350, 400, 370);
  apply_paint(c, m, vertical(350, hex(0x8CC7E2), 370, hex(0x5EA3CA)));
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

void draw_map(canvas& c, coverage& m, dice& d) {
  const std::uint32_t seed = static_cast<std::uint32_t>(d.state);
  fill(c, [&](float x, float y) {
    const float n = value_noise(x / 50, y / 50, seed);
    const float dx = (x - pic_w / 2.0f) / (pic_w / 2.0f), dy = (y - pic_h / 2.0f) / (pic_h / 2.0f);
    return mix(mix(hex(0xB5DCE8), hex(0xA3D0E0), n), hex(0x7DB3CB),
               smooth(0.5f, 1.4f, std::sqrt(dx * dx + dy * dy)));
  });
  for (float x = 20; x < pic_w; x += 50) add_rect(m, x, 0, x + 1, pic_h);
  for (float y = 25; y < pic_h; y += 50) add_rect(m, 0, y, pic_w, y + 1);
  apply_colour(c, m, white, 0.35f);
  const float scale = 10.6f, lon0 = 133.5f, lat0 = -27.3f;
  auto project = [&](const std::vector<point>& outline, float dx, float dy) {
    std::vector<point> pts;
    for (const point& p : outline) {
      pts.push_back({pic_w / 2.0f + (p.x - lon0) * scale * 0.89f + dx,
                     pic_h / 2.0f - (p.y - lat0) * scale + dy});
    }
    return pts;
  };
  add_polygon(m, project(mainland_outline(), 0, 0));
  add_polygon(m, project(tasmania_outline(), 0, 0));
  apply_colour(c, m, hex(0x6E9FB5), 0.5f);
  add_polygon(m, project(mainland_outline(), -3, -3));
  add_polygon(m, project(tasmania_outline(), -3, -3));
  apply_paint(c, m, [&](float x, float y) {
    const float n = value_noise(x / 40, y / 40, seed + 5);
    return mix(hex(0xF1DFAE), hex(0xE3C68A), n * 0.8f);
  });
  const auto coast = project(mainland_outline(), -3, -3);
  std::vector<point> ring = coast;
  ring.push_back(coast.front());
  add_stroke(m, ring, 1.6f);
  const auto tas = project(tasmania_outline(), -3, -3);
  ring = tas;
  ring.push_back(tas.front());
  add_stroke(m, ring, 1.6f);
  apply_colour(c, m, hex(0x9B7A4A), 0.8f);
  // Compass rose.
  const point rose{585, 340};
  add_polygon(m, star_points(rose.x, rose.y, 34, 7, 4, -pi / 2));
  apply_colour(c, m, hex(0x7A5B3A), 0.85f);
  add_polygon(m, star_points(rose.x, rose.y, 20, 5, 4, -pi / 4));
  apply_colour(c, m, hex(0xC9A46A), 0.9f);
  add_polygon(m, {{rose.x, rose.y - 34}, {rose.x + 7, rose.y - 7}, {rose.x - 7, rose.y - 7}});
  apply_colour(c, m, hex(0xB5473C));
}

void draw_river(canvas& c, coverage& m, dice& d) {
  constexpr float hz = 205;
  fill(c, vertical_ramp(0, hz, {{0, hex(0x88BFE6)}, {1, hex(0xECF4EC)}}));
  cloud(c, m, roll(d, 80, 200), roll(d, 45, 75), 19, 0.85f);
  cloud(c, m, roll(d, 420, 560), roll(d, 35, 70), 15, 0.8f);
  add_polygon(m, ridge(pic_h, [](float x) {
                return hz - 22 - 14 * std::sin(x * 0.011f + 0.3f) - 5 * std::sin(x * 0.04f);
              }));
  apply_colour(c, m, hex(0xA4BFAE));
  add_rect(m, -2, hz - 2, pic_w + 2, pic_h + 2);
  apply_paint(c, m, vertical(hz, hex(0x9DBB72), pic_h, hex(0x5E8F45)));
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
  add_polygon(m, bank);
  apply_colour(c, m, hex(0xCDB483));
  std::vector<point> water = left;
  water.insert(water.end(), right.rbegin(), right.rend());
  add_polygon(m, water);
  apply_paint(
      c, m,
      vertical_ramp(hz, pic_h, {{0, hex(0xC9E4EE)}, {0.4f, hex(0x7EBFD6)}, {1, hex(0x3E8BB0)}}));
  for (int i = 0; i < 30; ++i) {
    const float t = roll(d, 0.1f, 1);
    const float y = hz + (pic_h - hz) * t;
    const float x = centre(t) + roll(d, -0.7f, 0.7f) * half(t);
    add_rect(m, x - 4 - 20 * t, y, x + 4 + 20 * t, y + 1 + t);
  }
  apply_colour(c, m, white, 0.4f);
  gum_tree(c, m, d, roll(d, 40, 90), hz + 95, 200, hex(0xE9E1D3), hex(0x5B7A44), hex(0x82A05C));
  gum_tree(c, m, d, roll(d, 560, 610), hz + 60, 170, hex(0xDCCFBB), hex(0x627E49), hex(0x89A462));
  grass_tufts(c, m, d, pic_h - 40, pic_h + 8, 26, hex(0x4F7C3A), 0.85f);
}

void draw_mountain(canvas& c, coverage& m, dice& d) {
  fill(c, vertical_ramp(0, 260, {{0, hex(0x7EA6D8)}, {0.8f, hex(0xF1DFCB)}, {1, hex(0xF6D8B4)}}));
  sun(c, m, roll(d, 420, 520), 120, 22, hex(0xFFF7E0), hex(0xFFE2B0));
  const std::array<rgb, 4> layer_colour = {hex(0xA3AECB), hex(0x8190B6), hex(0x5E7399),
                                           hex(0x3E5674)};
  for (int layer = 0; layer < 4; ++layer) {
    const float lf = static_cast<float>(layer);
    const float base = 170 + lf * 50, phase = roll(d, 0, 6);
    add_polygon(m, ridge(
                       pic_h + 2,
                       [&](float x) {
                         const float a = std::abs(std::sin(x * (0.008f + 0.002f * lf) + phase));
                         return base - (60 - lf * 8) * a - 8 * std::sin(x * 0.05f + phase);
                       },
                       4));
    apply_colour(c, m, layer_colour[static_cast<std::size_t>(layer)]);
    // Mist lying in each valley sets the ranges apart.
    if (layer < 3) glow(c, 320, base + 25, 520, 40, hex(0xF4EEF0), 0.35f);
  }
  for (int i = 0; i < 70; ++i) {
    const float x = roll(d, 0, pic_w), y = roll(d, 350, pic_h + 10), s = roll(d, 8, 16);
    add_polygon(m, {{x, y - s * 2.2f}, {x + s * 0.7f, y}, {x - s * 0.7f, y}});
  }
  apply_colour(c, m, hex(0x2C4A52));
}

void draw_island(canvas& c, coverage& m, dice& d) {
  constexpr float hz = 190;
  fill(c, vertical_ramp(0, hz, {{0, hex(0x62B0E8)}, {1, hex(0xDDF2FA)}}));
  sun(c, m, 520, 60, 24, hex(0xFFFBE8), hex(0xFFF2C4));
  cloud(c, m, roll(d, 80, 220), roll(d, 40, 70), 20, 0.9f);
  cloud(c, m, roll(d, 330, 420), roll(d, 90, 120), 13, 0.8f);
  add_rect(m, 0, hz, pic_w, pic_h);
  apply_paint(c, m, vertical_ramp(hz, pic_h, {{0, hex(0x3B95C8)}, {1, hex(0x1F6B9E)}}));
  wave_lines(c, m, d, hz + 3, pic_h, 50, hex(0xE2F4FB), 0.4f);
  const point island{105, 325};
  glow(c, island.x, island.y + 4, 220, 70, hex(0x7FE0D6), 0.9f);
  add_ellipse(m, island.x, island.y, 140, 30);
  apply_colour(c, m, hex(0x9EE6DA), 0.8f);
  add_ellipse(m, island.x, island.y, 105, 20);
  apply_paint(c, m, vertical(island.y - 22, hex(0xF7E6B8), island.y + 22, hex(0xE2C88E)));
  add_ellipse(m, island.x - 20, island.y - 10, 60, 14);
  apply_colour(c, m, hex(0x6EA85A));
  palm(c, m, island.x - 40, island.y - 6, 160, -0.2f, hex(0x9C7A55), hex(0x3F8F4A));
  palm(c, m, island.x + 20, island.y - 2, 110, 0.3f, hex(0x8F6E4B), hex(0x52A257));
  sailboat(c, m, roll(d, 470, 560), hz + 30, 14, hex(0x4A4A5A), white);
}

using scene_painter = void (*)(canvas&, coverage&, dice&);

const std::map<std::string, scene_painter, std::less<>>& scenes() {
  static const std::map<std::string, scene_painter, std::less<>> table = {
      {"outback", draw_outback},
      {"desert", draw_desert},
      {"ocean", draw_ocean},
      {"reef", draw_reef},
      {"beach", draw_beach},
      {"city", draw_city},
      {"harbour", draw_harbour},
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
      {"river", draw_river},
      {"mountain", draw_mountain},
      {"island", draw_island}};
  return table;
}

// ---------------------------------------------------------------------------------------------
// Shapes from the description

void add_shape(coverage& m, const picture_painter::shape& s, float dx, float dy) {
  const float cx = s.x * pic_w + dx, cy = s.y * pic_h + dy;
  const float w = s.w * pic_w, h = s.h * pic_h;
  if (s.kind == "circle") {
    add_disc(m, cx, cy, std::min(w, h) / 2);
  } else if (s.kind == "rect") {
    add_rect(m, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
  } else if (s.kind == "triangle") {
    add_polygon(m, {{cx, cy - h / 2}, {cx + w / 2, cy + h / 2}, {cx - w / 2, cy + h / 2}});
  } else if (s.kind == "star") {
    const float r = std::min(w, h) / 2;
    add_polygon(m, star_points(cx, cy, r, r * 0.45f, 5, -pi / 2));
  } else if (s.kind == "line") {
    // A line runs along the longer side of its box, as thick as the shorter side.
    if (w >= h) {
      add_stroke(m, {{cx - w / 2, cy}, {cx + w / 2, cy}}, std::max(2.0f, h));
    } else {
      add_stroke(m, {{cx, cy - h / 2}, {cx, cy + h / 2}}, std::max(2.0f, w));
    }
  }
}

void draw_shapes(canvas& c, coverage& m, const std::vector<picture_painter::shape>& shapes) {
  for (const auto& s : shapes) {
    add_shape(m, s, 3, 4);
    apply_colour(c, m, hex(0x1E1E32), 0.22f);
    add_shape(m, s, 0, 0);
    apply_colour(c, m,
                 rgb{static_cast<float>(s.r) / 255.0f, static_cast<float>(s.g) / 255.0f,
                     static_cast<float>(s.b) / 255.0f});
  }
}

// ---------------------------------------------------------------------------------------------
// Resampling and glyph pictures

struct tap {
  int index;
  float weight;
};

// Area averaging when shrinking, bilinear when enlarging.
std::vector<std::vector<tap>> taps(int source, int target) {
  std::vector<std::vector<tap>> out(static_cast<std::size_t>(target));
  const float scale = static_cast<float>(source) / static_cast<float>(target);
  for (int i = 0; i < target; ++i) {
    auto& list = out[static_cast<std::size_t>(i)];
    if (scale > 1) {
      const float a = static_cast<float>(i) * scale, b = static_cast<float>(i + 1) * scale;
      for (int j = static_cast<int>(a); j < static_cast<int>(std::ceil(b)) && j < source; ++j) {
        const float overlap =
            std::min(b, static_cast<float>(j + 1)) - std::max(a, static_cast<float>(j));
        if (overlap > 0) list.push_back({j, overlap / scale});
      }
    } else {
      const float s = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
      const int j = static_cast<int>(std::floor(s));
      const float f = s - static_cast<float>(j);
      list.push_back({std::clamp(j, 0, source - 1), 1 - f});
      list.push_back({std::clamp(j + 1, 0, source - 1), f});
    }
  }
  return out;
}

std::vector<float> resample(const std::vector<float>& src, int sw, int sh, int dw, int dh) {
  const auto tx = taps(sw, dw), ty = taps(sh, dh);
  std::vector<float> mid(static_cast<std::size_t>(dw) * static_cast<std::size_t>(sh) * 4, 0.0f);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < dw; ++x) {
      float* o = &mid[(static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) +
                       static_cast<std::size_t>(x)) *
                      4];
      for (const tap& t : tx[static_cast<std::size_t>(x)]) {
        const float* i = &src[(static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) +
                               static_cast<std::size_t>(t.index)) *
                              4];
        for (int k = 0; k < 4; ++k) o[k] += i[k] * t.weight;
      }
    }
  }
  std::vector<float> out(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4, 0.0f);
  for (int y = 0; y < dh; ++y) {
    for (const tap& t : ty[static_cast<std::size_t>(y)]) {
      const float* i = &mid[static_cast<std::size_t>(t.index) * static_cast<std::size_t>(dw) * 4];
      float* o = &out[static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) * 4];
      for (int k = 0; k < dw * 4; ++k) o[k] += i[k] * t.weight;
    }
  }
  return out;
}

// Premultiplied RGBA, 0..1.
struct glyph {
  int w = 0, h = 0;
  std::vector<float> rgba;
};

// Copies a surface's pixels, trimmed to its ink plus a clear one-pixel margin; `trimmed` gets the
// position of the copy within the surface.
glyph glyph_from_surface(SDL_Surface* surface, bool premultiplied, point* trimmed = nullptr) {
  glyph g;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb == nullptr) return g;
  SDL_LockSurface(argb);
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                           y * argb->pitch)[x];
  };
  int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
  for (int y = 0; y < argb->h; ++y) {
    for (int x = 0; x < argb->w; ++x) {
      if ((pixel(x, y) >> 24) != 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 >= x0) {
    if (trimmed != nullptr) *trimmed = {static_cast<float>(x0 - 1), static_cast<float>(y0 - 1)};
    g.w = x1 - x0 + 3;
    g.h = y1 - y0 + 3;
    g.rgba.assign(static_cast<std::size_t>(g.w) * static_cast<std::size_t>(g.h) * 4, 0.0f);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Uint32 p = pixel(x, y);
        const float a = static_cast<float>(p >> 24) / 255.0f;
        const float k = premultiplied ? 1.0f / 255.0f : a / 255.0f;
        float* o = &g.rgba[(static_cast<std::size_t>(y - y0 + 1) * static_cast<std::size_t>(g.w) +
                            static_cast<std::size_t>(x - x0 + 1)) *
                           4];
        o[0] = static_cast<float>((p >> 16) & 255) * k;
        o[1] = static_cast<float>((p >> 8) & 255) * k;
        o[2] = static_cast<float>(p & 255) * k;
        o[3] = a;
      }
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return g;
}

glyph scaled(const glyph& g, int w, int h) {
  if (g.w == w && g.h == h) return g;
  return {w, h, resample(g.rgba, g.w, g.h, w, h)};
}

void draw_glyph(canvas& c, const glyph& g, int left, int top, float opacity = 1) {
  for (int y = 0; y < g.h; ++y) {
    const int cy = top + y;
    if (cy < 0 || cy >= c.h) continue;
    for (int x = 0; x < g.w; ++x) {
      const int cx = left + x;
      if (cx < 0 || cx >= c.w) continue;
      const float* s = &g.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(g.w) +
                                static_cast<std::size_t>(x)) *
                               4];
      const float a = s[3] * opacity;
      if (a <= 0) continue;
      rgb& p = c.px[static_cast<std::size_t>(cy) * static_cast<std::size_t>(c.w) +
                    static_cast<std::size_t>(cx)];
      p = {s[0] * opacity + p.r * (1 - a), s[1] * opacity + p.g * (1 - a),
           s[2] * opacity + p.b * (1 - a)};
    }
  }
}

void box_blur(std::vector<float>& v, int w, int h, int radius) {
  std::vector<float> tmp(v.size());
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int k = -radius; k <= radius; ++k)
        sum += v[static_cast<std::size_t>(y * w + std::clamp(x + k, 0, w - 1))];
      tmp[static_cast<std::size_t>(y * w + x)] = sum * norm;
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int k = -radius; k <= radius; ++k)
        sum += tmp[static_cast<std::size_t>(std::clamp(y + k, 0, h - 1) * w + x)];
      v[static_cast<std::size_t>(y * w + x)] = sum * norm;
    }
  }
}

// A soft dark copy of the glyph's outline, drawn under it so it stands off the background.
// With a spread above one the blurred outline is thickened into a halo.
void draw_shadow(canvas& c, const glyph& g, int left, int top, int blur, rgb colour, float opacity,
                 float spread = 1) {
  const int pad = blur * 2;
  const int w = g.w + pad * 2, h = g.h + pad * 2;
  std::vector<float> a(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
  for (int y = 0; y < g.h; ++y) {
    for (int x = 0; x < g.w; ++x) {
      a[static_cast<std::size_t>((y + pad) * w + x + pad)] =
          g.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(g.w) +
                  static_cast<std::size_t>(x)) *
                     4 +
                 3];
    }
  }
  box_blur(a, w, h, blur);
  box_blur(a, w, h, blur);
  for (int y = 0; y < h; ++y) {
    const int cy = top - pad + y;
    if (cy < 0 || cy >= c.h) continue;
    for (int x = 0; x < w; ++x) {
      const int cx = left - pad + x;
      if (cx < 0 || cx >= c.w) continue;
      const float v = std::min(1.0f, a[static_cast<std::size_t>(y * w + x)] * spread) * opacity;
      if (v <= 0) continue;
      rgb& p = c.px[static_cast<std::size_t>(cy) * static_cast<std::size_t>(c.w) +
                    static_cast<std::size_t>(cx)];
      p = mix(p, colour, v);
    }
  }
}

float luminance(float r, float g, float b) {
  return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

// How light the glyph's own colours are, 0..1.
float glyph_lightness(const glyph& g) {
  float sum = 0, weight = 0;
  for (std::size_t i = 0; i < g.rgba.size(); i += 4) {
    sum += luminance(g.rgba[i], g.rgba[i + 1], g.rgba[i + 2]);
    weight += g.rgba[i + 3];
  }
  return weight > 0 ? sum / weight : 1;
}

// How light the canvas is under a box, 0..1.
float canvas_lightness(const canvas& c, int left, int top, int w, int h) {
  float sum = 0;
  int n = 0;
  for (int y = std::max(0, top); y < std::min(c.h, top + h); y += 2) {
    for (int x = std::max(0, left); x < std::min(c.w, left + w); x += 2) {
      const rgb& p = c.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.w) +
                          static_cast<std::size_t>(x)];
      sum += luminance(p.r, p.g, p.b);
      ++n;
    }
  }
  return n > 0 ? sum / static_cast<float>(n) : 1;
}

picture_painter::image to_image(const canvas& c) {
  picture_painter::image out{c.w, c.h, {}};
  out.rgba.resize(static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h) * 4);
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(c.w) + static_cast<std::size_t>(x);
      // An ordered dither below one step keeps the long soft gradients free of bands; unlike
      // random noise its repeating pattern still compresses well.
      static constexpr std::array<float, 16> bayer = {0, 8,  2, 10, 12, 4, 14, 6,
                                                      3, 11, 1, 9,  15, 7, 13, 5};
      const float dither =
          (bayer[static_cast<std::size_t>((y & 3) * 4 + (x & 3))] + 0.5f) / 16.0f - 0.5f;
      const rgb& p = c.px[i];
      out.rgba[i * 4 + 0] =
          static_cast<std::uint8_t>(std::clamp(p.r * 255.0f + dither + 0.5f, 0.0f, 255.0f));
      out.rgba[i * 4 + 1] =
          static_cast<std::uint8_t>(std::clamp(p.g * 255.0f + dither + 0.5f, 0.0f, 255.0f));
      out.rgba[i * 4 + 2] =
          static_cast<std::uint8_t>(std::clamp(p.b * 255.0f + dither + 0.5f, 0.0f, 255.0f));
      out.rgba[i * 4 + 3] = 255;
    }
  }
  return out;
}

std::vector<float> to_floats(const picture_painter::image& img) {
  std::vector<float> out(img.rgba.size());
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    const float a = static_cast<float>(img.rgba[i + 3]) / 255.0f;
    for (std::size_t k = 0; k < 3; ++k)
      out[i + k] = static_cast<float>(img.rgba[i + k]) / 255.0f * a;
    out[i + 3] = a;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Text

std::vector<std::uint32_t> decode_utf8(std::string_view s, bool& ok) {
  std::vector<std::uint32_t> out;
  ok = true;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      ok = false;
      return out;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size() && extra > 0) {
      ok = false;
      return out;
    }
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        return out;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string code_point_name(std::uint32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

// ---------------------------------------------------------------------------------------------
// Reading the pictures file

// The line on which each element of the top-level array starts, so messages can point at it.
std::vector<int> element_lines(std::string_view text) {
  std::vector<int> lines;
  int line = 1, depth = 0;
  bool in_string = false, escaped = false, expecting = false;
  for (const char ch : text) {
    if (ch == '\n') ++line;
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (ch == '\\') {
        escaped = true;
      } else if (ch == '"') {
        in_string = false;
      }
      continue;
    }
    if (depth == 1 && expecting && ch != ']' && ch != ' ' && ch != '\t' && ch != '\n' &&
        ch != '\r' && ch != ',') {
      lines.push_back(line);
      expecting = false;
    }
    if (ch == '"') {
      in_string = true;
    } else if (ch == '[' || ch == '{') {
      ++depth;
      if (depth == 1) expecting = true;
    } else if (ch == ']' || ch == '}') {
      --depth;
    } else if (ch == ',' && depth == 1) {
      expecting = true;
    }
  }
  return lines;
}

bool parse_colour(const std::string& text, picture_painter::shape& s) {
  if (text.size() != 7 || text[0] != '#') return false;
  unsigned value = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const char ch = text[i];
    unsigned digit = 0;
    if (ch >= '0' && ch <= '9') {
      digit = static_cast<unsigned>(ch - '0');
    } else if (ch >= 'a' && ch <= 'f') {
      digit = static_cast<unsigned>(ch - 'a' + 10);
    } else if (ch >= 'A' && ch <= 'F') {
      digit = static_cast<unsigned>(ch - 'A' + 10);
    } else {
      return false;
    }
    value = value * 16 + digit;
  }
  s.r = static_cast<std::uint8_t>(value >> 16);
  s.g = static_cast<std::uint8_t>((value >> 8) & 255);
  s.b = static_cast<std::uint8_t>(value & 255);
  return true;
}

bool is_file_name_safe(const std::string& img) {
  if (img.empty() || img.size() > 64) return false;
  return std::all_of(img.begin(), img.end(), [](char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
           ch == '-' || ch == '_';
  });
}

// Reads one shape; false (with the reason) when it cannot be drawn.
bool parse_shape(const nlohmann::json& j, picture_painter::shape& s, std::string& why) {
  static const std::set<std::string, std::less<>> kinds = {"circle", "rect", "triangle", "star",
                                                           "line"};
  if (!j.is_object()) {
    why = "is not an object";
    return false;
  }
  if (!j.contains("kind") || !j["kind"].is_string() ||
      !kinds.contains(j["kind"].get<std::string>())) {
    why = "needs a kind of circle, rect, triangle, star or line";
    return false;
  }
  s.kind = j["kind"].get<std::string>();
  if (!j.contains("color") || !j["color"].is_string() ||
      !parse_colour(j["color"].get<std::string>(), s)) {
    why = "needs a color written #RRGGBB";
    return false;
  }
  for (const auto& [key, field] : {std::pair{"x", &s.x}, {"y", &s.y}, {"w", &s.w}, {"h", &s.h}}) {
    if (!j.contains(key)) continue;
    const auto& v = j[key];
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) {
      why = std::string("has ") + key + " outside 0..1";
      return false;
    }
    *field = v.get<float>();
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct picture_painter::impl {
  struct font_closer {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };
  using font_ptr = std::unique_ptr<TTF_Font, font_closer>;

  bool ttf_ready = false;
  font_ptr emoji;
  font_ptr label;
  std::string error;
  std::map<std::uint32_t, glyph> glyphs;

  ~impl() {
    emoji.reset();
    label.reset();
    if (ttf_ready) TTF_Quit();
  }

  const glyph* emoji_glyph(std::uint32_t cp) {
    if (auto it = glyphs.find(cp); it != glyphs.end())
      return it->second.w > 0 ? &it->second : nullptr;
    glyph g;
    if (SDL_Surface* s =
            TTF_RenderGlyph32_Blended(emoji.get(), cp, SDL_Color{255, 255, 255, 255})) {
      // Colour glyphs come out of the font with their colour already multiplied by coverage.
      g = glyph_from_surface(s, true);
      SDL_FreeSurface(s);
    }
    auto& kept = glyphs[cp] = std::move(g);
    return kept.w > 0 ? &kept : nullptr;
  }
};

picture_painter::picture_painter(const font_paths& fonts) : impl_(std::make_unique<impl>()) {
  if (TTF_Init() != 0) {
    impl_->error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return;
  }
  impl_->ttf_ready = true;
  // The colour emoji font has one fixed bitmap size; 109 points selects it.
  impl_->emoji.reset(TTF_OpenFont(fonts.emoji.string().c_str(), 109));
  if (!impl_->emoji) {
    impl_->error = "cannot open the emoji font " + fonts.emoji.string() + ": " + TTF_GetError();
  }
  impl_->label.reset(TTF_OpenFont(fonts.label.string().c_str(), 13));
  if (!impl_->label) {
    if (!impl_->error.empty()) impl_->error += "; ";
    impl_->error += "cannot open the label font " + fonts.label.string() + ": " + TTF_GetError();
  }
}

picture_painter::picture_painter() : picture_painter(font_paths{}) {}
picture_painter::~picture_painter() = default;
picture_painter::picture_painter(picture_painter&&) noexcept = default;
picture_painter& picture_painter::operator=(picture_painter&&) noexcept = default;

const std::string& picture_painter::open_error() const {
  return impl_->error;
}

const std::vector<std::string>& picture_painter::backgrounds() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, paint] : scenes()) out.push_back(name);
    return out;
  }();
  return names;
}

bool picture_painter::is_background(std::string_view name) {
  return scenes().contains(name);
}

std::optional<picture_painter::parsed_file> picture_painter::parse(
    std::string_view json_text, const std::string& source, std::vector<std::string>& problems) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json_text);
  } catch (const nlohmann::json::parse_error& e) {
    const std::size_t upto = std::min<std::size_t>(e.byte, json_text.size());
    const auto line = 1 + std::count(json_text.begin(),
                                     json_text.begin() + static_cast<std::ptrdiff_t>(upto), '\n');
    problems.push_back(source + ":" + std::to_string(line) + ": not valid JSON (" + e.what() + ")");
    return std::nullopt;
  }
  if (!doc.is_array()) {
    problems.push_back(source + ": should hold a JSON array of pictures");
    return std::nullopt;
  }
  const auto lines = element_lines(json_text);
  const bool lines_match = lines.size() == doc.size();
  parsed_file out;
  std::set<std::string> seen;
  static const std::set<std::string, std::less<>> known_keys = {"img", "subject", "background",
                                                                "emoji", "shapes"};
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const auto& e = doc[i];
    description d;
    d.origin = lines_match ? source + ":" + std::to_string(lines[i])
                           : source + ": entry " + std::to_string(i + 1);
    auto skip = [&](const std::string& why) {
      problems.push_back(d.origin + ": " + (d.img.empty() ? std::string() : "img " + d.img + ": ") +
                         why + "; entry skipped");
      ++out.skipped;
    };
    if (!e.is_object()) {
      skip("not an object");
      continue;
    }
    if (e.contains("img") && e["img"].is_string()) {
      d.img = e["img"].get<std::string>();
    } else if (e.contains("img") && e["img"].is_number_integer()) {
      d.img = std::to_string(e["img"].get<long long>());
    } else {
      skip("no \"img\" number");
      continue;
    }
    if (!is_file_name_safe(d.img)) {
      const std::string bad = d.img;
      d.img.clear();
      skip("\"img\" \"" + bad + "\" can't be a file name (letters, digits, - and _ only)");
      continue;
    }
    if (seen.contains(d.img)) {
      skip("the same img number appears earlier");
      continue;
    }
    if (e.contains("subject")) {
      if (!e["subject"].is_string()) {
        skip("\"subject\" is not text");
        continue;
      }
      d.subject = e["subject"].get<std::string>();
    }
    if (!e.contains("background") || !e["background"].is_string()) {
      skip("no \"background\"");
      continue;
    }
    d.background = e["background"].get<std::string>();
    if (!is_background(d.background)) {
      skip("unknown background \"" + d.background + "\"");
      continue;
    }
    if (!e.contains("emoji") || !e["emoji"].is_array()) {
      skip("\"emoji\" should be a list of one to three emoji");
      continue;
    }
    bool bad_emoji = false;
    for (const auto& em : e["emoji"]) {
      if (!em.is_string() || em.get<std::string>().empty()) {
        bad_emoji = true;
        break;
      }
      d.emoji.push_back(em.get<std::string>());
    }
    if (bad_emoji) {
      skip("every emoji should be a non-empty text");
      continue;
    }
    if (d.emoji.size() > static_cast<std::size_t>(most_emoji)) {
      problems.push_back(d.origin + ": img " + d.img + ": more than " + std::to_string(most_emoji) +
                         " emoji; only the first " + std::to_string(most_emoji) + " are drawn");
      d.emoji.resize(static_cast<std::size_t>(most_emoji));
    }
    if (e.contains("shapes")) {
      if (!e["shapes"].is_array()) {
        skip("\"shapes\" should be a list");
        continue;
      }
      for (std::size_t k = 0; k < e["shapes"].size(); ++k) {
        shape s;
        std::string why;
        if (parse_shape(e["shapes"][k], s, why)) {
          d.shapes.push_back(s);
        } else {
          problems.push_back(d.origin + ": img " + d.img + ": shape " + std::to_string(k + 1) +
                             " " + why + "; shape left out");
        }
      }
    }
    if (d.emoji.empty() && d.shapes.empty()) {
      skip("nothing to draw (no emoji, no shapes)");
      continue;
    }
    for (const auto& [key, value] : e.items()) {
      if (!known_keys.contains(key)) {
        problems.push_back(d.origin + ": img " + d.img + ": unknown field \"" + key + "\" ignored");
      }
    }
    seen.insert(d.img);
    out.pictures.push_back(std::move(d));
  }
  return out;
}

std::optional<picture_painter::parsed_file> picture_painter::read_file(
    const std::filesystem::path& path, std::vector<std::string>& problems) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back(path.string() + ": cannot be read");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path.string(), problems);
}

picture_painter::image picture_painter::paint(const description& what,
                                              std::vector<std::string>& problems) {
  canvas c = make_canvas(picture_width, picture_height, hex(0x808080));
  coverage m = make_coverage(picture_width, picture_height);
  dice d{seed_of(what.img) ^ seed_of(what.background)};
  roll(d);
  const auto found = scenes().find(what.background);
  if (found != scenes().end()) {
    found->second(c, m, d);
  } else {
    problems.push_back(what.origin + ": img " + what.img + ": unknown background \"" +
                       what.background + "\"; drawn plain");
  }
  draw_shapes(c, m, what.shapes);

  const std::string where = what.origin + ": img " + what.img + ": ";
  std::vector<const glyph*> chosen;
  for (const std::string& e : what.emoji) {
    bool ok = true;
    auto cps = decode_utf8(e, ok);
    if (!ok || cps.empty()) {
      problems.push_back(where + "emoji \"" + e + "\" is not valid UTF-8; left out");
      continue;
    }
    std::erase_if(cps, [](std::uint32_t cp) { return cp == 0xFE0F || cp == 0xFE0E; });
    if (cps.empty()) {
      problems.push_back(where + "emoji \"" + e + "\" is only a variation selector; left out");
      continue;
    }
    // Flags are pairs of letter symbols that only a text shaper joins; one letter alone would
    // be misleading, so a flag is left out rather than drawn half.
    if (cps.front() >= 0x1F1E6 && cps.front() <= 0x1F1FF) {
      problems.push_back(where + "emoji \"" + e + "\" is a flag, which can't be drawn; left out");
      continue;
    }
    if (!impl_->emoji || TTF_GlyphIsProvided32(impl_->emoji.get(), cps.front()) == 0) {
      problems.push_back(where + "emoji \"" + e + "\" (" + code_point_name(cps.front()) +
                         ") is not in the emoji font; left out");
      continue;
    }
    if (cps.size() > 1) {
      problems.push_back(where + "emoji \"" + e + "\" is a sequence; only " +
                         code_point_name(cps.front()) + " is drawn");
    }
    const glyph* g = impl_->emoji_glyph(cps.front());
    if (g == nullptr) {
      problems.push_back(where + "emoji \"" + e + "\" (" + code_point_name(cps.front()) +
                         ") could not be drawn; left out");
      continue;
    }
    chosen.push_back(g);
  }
  if (!chosen.empty()) {
    const int count = static_cast<int>(chosen.size());
    // Shapes are the drawing itself when a description has them, so the emoji get smaller and
    // move to wherever they cover the shapes least.
    const bool has_shapes = !what.shapes.empty();
    const float scale = has_shapes ? 0.7f : 1.0f;
    const float slot = (count == 1 ? 230.0f : count == 2 ? 196.0f : 168.0f) * scale;
    const float gap = (count == 2 ? 44.0f : 22.0f) * scale;
    const float total = slot * static_cast<float>(count) + gap * static_cast<float>(count - 1);
    point centre{picture_width / 2.0f, picture_height * 0.52f};
    if (has_shapes) {
      float least = std::numeric_limits<float>::max();
      for (const point spot : {point{0.5f, 0.52f}, point{0.73f, 0.62f}, point{0.27f, 0.62f},
                               point{0.5f, 0.75f}, point{0.73f, 0.3f}, point{0.27f, 0.3f}}) {
        const float cx =
            std::clamp(spot.x * picture_width, total / 2 + 12, picture_width - total / 2 - 12);
        const float cy =
            std::clamp(spot.y * picture_height, slot / 2 + 12, picture_height - slot / 2 - 12);
        float overlap = 0;
        for (const shape& sh : what.shapes) {
          const float ow = std::min(cx + total / 2, (sh.x + sh.w / 2) * picture_width) -
                           std::max(cx - total / 2, (sh.x - sh.w / 2) * picture_width);
          const float oh = std::min(cy + slot / 2, (sh.y + sh.h / 2) * picture_height) -
                           std::max(cy - slot / 2, (sh.y - sh.h / 2) * picture_height);
          if (ow > 0 && oh > 0) overlap += ow * oh;
        }
        if (overlap < least) {
          least = overlap;
          centre = {cx, cy};
        }
      }
    }
    const float centre_y = centre.y;
    glow(c, centre.x, centre_y, total / 2 + 90 * scale, slot * 0.62f + 40 * scale, white, 0.32f);
    std::vector<std::pair<glyph, point>> placed;
    for (int i = 0; i < count; ++i) {
      const glyph& g = *chosen[static_cast<std::size_t>(i)];
      const float fit = slot / static_cast<float>(std::max(g.w, g.h));
      const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(g.w) * fit)));
      const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(g.h) * fit)));
      const float cx = centre.x - total / 2 + slot / 2 + static_cast<float>(i) * (slot + gap);
      placed.emplace_back(scaled(g, w, h), point{cx - static_cast<float>(w) / 2,
                                                 centre_y - static_cast<float>(h) / 2});
    }
    for (const auto& [g, at] : placed) {
      const int left = static_cast<int>(at.x), top = static_cast<int>(at.y);
      // A dark emoji on a background just as dark (music notes over a night crowd) would all
      // but vanish; it gets a soft light halo instead of a shadow.
      const float own = glyph_lightness(g);
      if (own < 0.6f && std::abs(own - canvas_lightness(c, left, top, g.w, g.h)) < 0.15f) {
        draw_shadow(c, g, left, top, 6, hex(0xF6F2E6), 0.7f, 2.5f);
      } else {
        draw_shadow(c, g, left + 5, top + 8, 5, hex(0x1A1A2E), 0.38f);
      }
    }
    for (const auto& [g, at] : placed)
      draw_glyph(c, g, static_cast<int>(at.x), static_cast<int>(at.y));
  }
  return to_image(c);
}

picture_painter::image picture_painter::resize(const image& source, int width, int height) {
  if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return {};
  if (source.width == width && source.height == height) return source;
  const auto out = resample(to_floats(source), source.width, source.height, width, height);
  image result{width, height, std::vector<std::uint8_t>(out.size())};
  for (std::size_t i = 0; i < out.size(); i += 4) {
    const float a = out[i + 3];
    for (std::size_t k = 0; k < 3; ++k) {
      const float v = a > 0 ? out[i + k] / a : 0;
      result.rgba[i + k] = static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
    }
    result.rgba[i + 3] = static_cast<std::uint8_t>(std::clamp(a * 255.0f + 0.5f, 0.0f, 255.0f));
  }
  return result;
}

picture_painter::image picture_painter::contact_sheet(const std::vector<labelled_image>& pictures) {
  const int n = static_cast<int>(pictures.size());
  const int cols = std::clamp(n, 1, 10);
  const int rows = std::max(1, (n + cols - 1) / cols);
  const int margin = 16, gap = 12, label_h = 20, title_h = 40;
  const int width = margin * 2 + cols * thumbnail_width + (cols - 1) * gap;
  const int height =
      title_h + margin + rows * (thumbnail_height + label_h) + (rows - 1) * gap + margin;
  canvas c = make_canvas(width, height, hex(0x222733));
  fill(c, vertical(0, hex(0x2A3142), static_cast<float>(height), hex(0x1C202A)));
  coverage m = make_coverage(width, height);

  auto draw_text = [&](const std::string& text, int size, float x, float y, bool centred) {
    if (!impl_->label || text.empty()) return;
    TTF_SetFontSize(impl_->label.get(), size);
    SDL_Surface* s =
        TTF_RenderUTF8_Blended(impl_->label.get(), text.c_str(), SDL_Color{236, 236, 240, 255});
    if (s == nullptr) return;
    // The trimmed offset is put back so that all labels share one baseline.
    point ink;
    const glyph g = glyph_from_surface(s, false, &ink);
    const int left = static_cast<int>(centred ? x - static_cast<float>(s->w) / 2 : x);
    draw_glyph(c, g, left + static_cast<int>(ink.x), static_cast<int>(y + ink.y));
    SDL_FreeSurface(s);
  };

  draw_text("Question pictures  \xC2\xB7  " + std::to_string(n), 18, margin, 10, false);
  for (int i = 0; i < n; ++i) {
    const int col = i % cols, row = i / cols;
    const int x = margin + col * (thumbnail_width + gap);
    const int y = title_h + margin + row * (thumbnail_height + label_h + gap);
    add_rect(m, static_cast<float>(x + 2), static_cast<float>(y + 3),
             static_cast<float>(x + thumbnail_width + 2),
             static_cast<float>(y + thumbnail_height + 3));
    apply_colour(c, m, hex(0x000000), 0.35f);
    const image& source = pictures[static_cast<std::size_t>(i)].picture;
    const image thumb = resize(source, thumbnail_width, thumbnail_height);
    if (thumb.width == thumbnail_width) {
      const glyph g{thumb.width, thumb.height, to_floats(thumb)};
      draw_glyph(c, g, x, y);
    }
    draw_text(pictures[static_cast<std::size_t>(i)].label, 13,
              static_cast<float>(x) + thumbnail_width / 2.0f,
              static_cast<float>(y + thumbnail_height + 3), true);
  }
  return to_image(c);
}

namespace {

// libpng reports errors by jumping back here; nothing that needs destroying lives in this frame.
bool encode_png(std::FILE* file, const picture_painter::image& picture, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A middling level with two cheap filters: a quarter of the time of the defaults for files
  // only a few percent larger, which keeps a full rebuild of the pictures quick.
  png_set_compression_level(png, 4);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool picture_painter::write_png(const image& picture, const std::filesystem::path& path,
                                std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() !=
          static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
    return fail("the picture is empty");
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
        picture.rgba.data() +
        static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) * 4);
  }
  // Written beside the target and renamed, so a stopped run never leaves half a file that looks
  // new.
  const std::filesystem::path partial = path.string() + ".part";
  bool encoded = false;
  {
    std::unique_ptr<std::FILE, file_closer> file(std::fopen(partial.string().c_str(), "wb"));
    if (!file) return fail("cannot write " + path.string() + ": " + std::strerror(errno));
    encoded = encode_png(file.get(), picture, rows.data()) && std::fflush(file.get()) == 0 &&
              std::ferror(file.get()) == 0;
  }
  std::error_code ec;
  if (!encoded) {
    std::filesystem::remove(partial, ec);
    return fail("cannot write " + path.string() + ": the PNG encoder failed");
  }
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    return fail("cannot write " + path.string() + ": " + ec.message());
  }
  return true;
}

std::optional<picture_painter::image> picture_painter::read_png(const std::filesystem::path& path,
                                                                std::string* error) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (loaded == nullptr) {
    if (error != nullptr)
      *error = std::string("cannot read ") + path.string() + ": " + IMG_GetError();
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    if (error != nullptr)
      *error = std::string("cannot convert ") + path.string() + ": " + SDL_GetError();
    return std::nullopt;
  }
  image out{rgba->w, rgba->h,
            std::vector<std::uint8_t>(static_cast<std::size_t>(rgba->w) *
                                      static_cast<std::size_t>(rgba->h) * 4)};
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    std::copy(row, row + rgba->w * 4,
              out.rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace engine
