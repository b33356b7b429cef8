#pragma once

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tools/picture_maker/dice.h"
#include "tools/picture_maker/drawing_frame.h"
#include "tools/picture_maker/raster.h"

namespace pictures::art_b {

// Where a piece is drawn: the drawing's own frame (u right from the middle of its foot, v up, in
// units of its height), with what the pieces of this set need besides: pens moved inside one
// another, mirrored ones, polygons, glows and paints in the piece's own terms.
struct pen : frame {
  pen() = default;
  pen(float x_, float y_, float s_ = 1, bool flip_ = false) : frame{x_, y_, s_, flip_} {}
  using frame::stroke;

  // The same pen moved by (du, dv) and scaled by k about its new foot, for a piece drawn inside
  // another (a horse in a field of three, a cup on its saucer).
  pen moved(float du, float dv, float k = 1) const {
    const point p = at(du, dv);
    return {p.x, p.y, s * k, flip};
  }
  pen mirrored() const { return {x, y, s, !flip}; }

  void poly(raster& c, std::initializer_list<point> uv) const { c.add_polygon(pts(uv)); }
  void poly(raster& c, const std::vector<point>& uv) const { c.add_polygon(map(uv)); }
  void stroke(raster& c, const std::vector<point>& uv, float w0, float w1 = -1) const {
    c.add_stroke(map(uv), w0 * s, w1 < 0 ? -1 : w1 * s);
  }
  void glow(raster& c, float u, float v, float ru, float rv, rgb colour, float strength) const {
    const point p = at(u, v);
    c.glow(p.x, p.y, ru * s, rv * s, colour, strength);
  }

  // A paint from the top of a height to the bottom of another.
  auto down(float v_top, rgb top, float v_bottom, rgb bottom) const {
    return vertical(sy(v_top), top, sy(v_bottom), bottom);
  }
  auto down(float v_top, float v_bottom, std::vector<stop> stops) const {
    return vertical_ramp(sy(v_top), sy(v_bottom), std::move(stops));
  }
  // A paint across the piece from u0 to u1 in its own terms, so that a mirrored piece keeps its
  // light on the same side of itself.
  auto across(float u0, float u1, std::vector<stop> stops) const {
    const float x0 = at(u0, 0).x, x1 = at(u1, 0).x;
    return [=, s = std::move(stops)](float px, float) {
      return ramp(s, (px - x0) / (x1 - x0 == 0 ? 1 : x1 - x0));
    };
  }
};

// A soft shadow on the ground under a piece.
inline void shadow(raster& c, const pen& p, float half_width, float opacity = 0.28f, float u = 0) {
  p.ellipse(c, u, 0, half_width, 0.035f);
  c.apply_colour(hex(0x2A1E1A), opacity);
}

// Points along an arc about (u, v), from angle a0 to a1 (radians, counter-clockwise in the
// piece's own terms), for rims, ribbons and curved edges.
inline std::vector<point> arc(float u, float v, float ru, float rv, float a0, float a1,
                              int steps = 24) {
  std::vector<point> out;
  for (int i = 0; i <= steps; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back({u + std::cos(a) * ru, v + std::sin(a) * rv});
  }
  return out;
}

// A rectangle with rounded corners of radius r.
inline std::vector<point> rounded_rect(float u0, float v0, float u1, float v1, float r) {
  std::vector<point> out;
  const float cu[4] = {u1 - r, u0 + r, u0 + r, u1 - r}, cv[4] = {v1 - r, v1 - r, v0 + r, v0 + r};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= 6; ++i) {
      const float a = (static_cast<float>(k) + static_cast<float>(i) / 6.0f) * pi / 2;
      out.push_back({cu[k] + std::cos(a) * r, cv[k] + std::sin(a) * r});
    }
  }
  return out;
}

// A smooth closed outline through the given points (a Catmull-Rom curve), for bodies that would
// look cut out of card if drawn as polygons.
inline std::vector<point> smooth_closed(const std::vector<point>& k, int steps = 8) {
  std::vector<point> out;
  const std::size_t n = k.size();
  for (std::size_t i = 0; i < n; ++i) {
    const point p0 = k[(i + n - 1) % n], p1 = k[i], p2 = k[(i + 1) % n], p3 = k[(i + 2) % n];
    for (int s = 0; s < steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps), t2 = t * t, t3 = t2 * t;
      auto blend = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                       (3 * b - a - 3 * c + d) * t3);
      };
      out.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  return out;
}

}  // namespace pictures::art_b
