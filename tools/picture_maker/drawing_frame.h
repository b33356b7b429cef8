#pragma once

#include <initializer_list>
#include <vector>

#include "tools/picture_maker/dice.h"
#include "tools/picture_maker/raster.h"

namespace pictures {

// A drawing's own coordinates: u runs right from the middle of its foot and v up from it, both
// in units of its height, so every piece is written once at height 1 and placed anywhere.
struct frame {
  float x = 0, y = 0, s = 1;
  bool flip = false;

  point at(float u, float v) const { return {x + (flip ? -u : u) * s, y - v * s}; }
  std::vector<point> map(const std::vector<point>& uv) const {
    std::vector<point> out;
    out.reserve(uv.size());
    for (const point& p : uv) out.push_back(at(p.x, p.y));
    return out;
  }
  std::vector<point> pts(std::initializer_list<point> uv) const {
    return map(std::vector<point>(uv));
  }
  float len(float l) const { return l * s; }
  // The same frame lifted by `v`, for a piece that stands on something of its own (a plate).
  frame raised(float v) const { return {x, y - v * s, s, flip}; }
  // Back from the picture to the drawing's own coordinates.
  point uv(point p) const { return {(p.x - x) / s * (flip ? -1.0f : 1.0f), (y - p.y) / s}; }
  // The screen's y of a height, for gradients.
  float sy(float v) const { return y - v * s; }
  void ellipse(raster& c, float u, float v, float ru, float rv, float angle = 0) const {
    const point p = at(u, v);
    c.add_ellipse(p.x, p.y, ru * s, rv * s, flip ? angle : -angle);
  }
  void disc(raster& c, float u, float v, float r) const {
    const point p = at(u, v);
    c.add_disc(p.x, p.y, r * s);
  }
  void stroke(raster& c, std::initializer_list<point> uv, float w0, float w1 = -1) const {
    c.add_stroke(pts(uv), w0 * s, w1 < 0 ? -1 : w1 * s);
  }
  void rect(raster& c, float u0, float v0, float u1, float v1) const {
    c.add_polygon(pts({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}));
  }
};

// What draws one kind of drawing into its frame, and the name the pictures file gives it.
using drawing_painter = void (*)(raster&, const frame&, dice&);
struct named_drawing {
  const char* name;
  drawing_painter paint;
};

}  // namespace pictures
