#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/gfx/texture.h"

namespace pictures {

inline constexpr float pi = std::numbers::pi_v<float>;

// A colour with channels 0..1.
struct rgb {
  float r = 0, g = 0, b = 0;
};

struct point {
  float x = 0, y = 0;
};

// One colour of a ramp, at `at` along it.
struct stop {
  float at = 0;
  rgb colour;
};

constexpr rgb hex(std::uint32_t v) {
  return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
          static_cast<float>(v & 255) / 255.0f};
}

inline constexpr rgb white = hex(0xFFFFFF);

inline rgb mix(rgb a, rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

inline float smooth(float edge0, float edge1, float v) {
  const float t = clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// A colour along a ramp of stops sorted by `at`.
rgb ramp(const std::vector<stop>& stops, float t);

// Paints for `raster::apply_paint` and `raster::fill`: a colour for each pixel centre.
inline auto vertical(float y0, rgb c0, float y1, rgb c1) {
  return [=](float, float y) { return mix(c0, c1, clamp01((y - y0) / (y1 - y0))); };
}

inline auto vertical_ramp(float y0, float y1, std::vector<stop> stops) {
  return [=, s = std::move(stops)](float, float y) { return ramp(s, (y - y0) / (y1 - y0)); };
}

// The picture being painted: colours in floats, so that many soft layers add up without banding,
// and a coverage mask beside it. A shape is first built up in the mask (a tree is a trunk, a dozen
// branches and fifty leaf clumps) and then painted in one go, so the places where its parts
// overlap are blended once and its inner edges never show. Only at the end is the picture rounded
// to bytes, with an ordered dither that keeps long gradients smooth.
class raster {
 public:
  raster(int w, int h, rgb background);

  int width() const { return width_; }
  int height() const { return height_; }
  rgb& at(int x, int y) {
    return px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x)];
  }
  const rgb& at(int x, int y) const {
    return px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x)];
  }

  // Shapes into the mask. Polygons fill by the nonzero-winding rule.
  void add_polygon(const std::vector<point>& pts);
  void add_ellipse(float cx, float cy, float rx, float ry, float angle = 0);
  void add_disc(float cx, float cy, float r);
  void add_rect(float x0, float y0, float x1, float y1);
  // A quadrilateral from a to b, wa wide at a and wb wide at b.
  void add_segment(point a, point b, float wa, float wb);
  // A polyline with round joints, narrowing from w0 to w1 along its length.
  void add_stroke(const std::vector<point>& pts, float w0, float w1 = -1);

  // Coverage from a per-pixel function over a box; for discs, rings and crescents.
  template <typename Field>
  void add_field(float fx0, float fy0, float fx1, float fy1, Field&& field) {
    const int x0 = std::max(0, static_cast<int>(std::floor(fx0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(fy0)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(fx1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(fy1)));
    if (x0 > x1 || y0 > y1) return;
    for (int y = y0; y <= y1; ++y) {
      float* line = &mask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
      for (int x = x0; x <= x1; ++x) {
        const float v = clamp01(field(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        line[x] = std::max(line[x], v);
      }
    }
    grow(x0, y0, x1, y1);
  }

  // Paints what the mask covers, then empties the mask.
  template <typename Paint>
  void apply_paint(Paint&& paint, float opacity = 1) {
    for (int y = y0_; y <= y1_; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
      for (int x = x0_; x <= x1_; ++x) {
        float& a = mask_[row + static_cast<std::size_t>(x)];
        if (a <= 0) continue;
        rgb& p = px_[row + static_cast<std::size_t>(x)];
        p = mix(p, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), a * opacity);
        a = 0;
      }
    }
    x0_ = width_;
    y0_ = height_;
    x1_ = -1;
    y1_ = -1;
  }

  void apply_colour(rgb colour, float opacity = 1);

  // Paints every pixel, mask or not.
  template <typename Paint>
  void fill(Paint&& paint) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x)
        at(x, y) = paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    }
  }

  // A soft light (or shade) that fades out to nothing at its edge.
  void glow(float cx, float cy, float rx, float ry, rgb colour, float strength);
  void glow(float cx, float cy, float r, rgb colour, float strength);

  // How light the picture is under a box, 0..1.
  float lightness(int left, int top, int w, int h) const;

  // The picture in bytes, opaque.
  engine::texture to_texture() const;

  static std::vector<point> star_points(float cx, float cy, float outer, float inner, int tips,
                                        float angle);
  static float luminance(float r, float g, float b);

 private:
  void grow(int x0, int y0, int x1, int y1);

  int width_ = 0, height_ = 0;
  std::vector<rgb> px_;
  std::vector<float> mask_;
  std::vector<float> row_;                   // one scanline's coverage while a polygon is filled
  int x0_ = 0, y0_ = 0, x1_ = -1, y1_ = -1;  // the part of the mask that holds anything
};

}  // namespace pictures
