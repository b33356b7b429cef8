#include "tools/picture_maker/raster.h"

#include <array>
#include <limits>

namespace pictures {
namespace {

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

}  // namespace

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

raster::raster(int w, int h, rgb background)
    : width_(w),
      height_(h),
      px_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), background),
      mask_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f),
      row_(static_cast<std::size_t>(w) + 1, 0.0f),
      x0_(w),
      y0_(h) {}

void raster::grow(int x0, int y0, int x1, int y1) {
  x0_ = std::min(x0_, x0);
  y0_ = std::min(y0_, y0);
  x1_ = std::max(x1_, x1);
  y1_ = std::max(y1_, y1);
}

// Nonzero-winding fill with five sub-scanlines a row and exact coverage across each span.
void raster::add_polygon(const std::vector<point>& pts) {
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
  const int yb = std::min(height_ - 1, static_cast<int>(std::floor(max_y)));
  const int xa = std::max(0, static_cast<int>(std::floor(min_x)));
  const int xb = std::min(width_ - 1, static_cast<int>(std::floor(max_x)));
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
          add_span(row_, width_, start, x, 1.0f / subs);
          any = true;
        }
      }
    }
    if (!any) continue;
    float* line = &mask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
    for (int x = xa; x <= xb; ++x) {
      float& r = row_[x];
      if (r > 0) {
        line[x] = std::max(line[x], std::min(1.0f, r));
        r = 0;
      }
    }
    row_[static_cast<std::size_t>(width_)] = 0;
    grow(xa, y, xb, y);
  }
}

void raster::add_ellipse(float cx, float cy, float rx, float ry, float angle) {
  if (rx <= 0 || ry <= 0) return;
  const float c = std::cos(angle), s = std::sin(angle);
  const float reach = std::max(rx, ry) + 1;
  const float edge = std::min(rx, ry);
  add_field(cx - reach, cy - reach, cx + reach, cy + reach, [&](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
    return (1.0f - std::sqrt(u * u + v * v)) * edge + 0.5f;
  });
}

void raster::add_disc(float cx, float cy, float r) {
  add_ellipse(cx, cy, r, r);
}

void raster::add_rect(float x0, float y0, float x1, float y1) {
  add_polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

void raster::add_segment(point a, point b, float wa, float wb) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0.0001f) return;
  const float nx = -dy / len, ny = dx / len;
  add_polygon({{a.x + nx * wa / 2, a.y + ny * wa / 2},
               {b.x + nx * wb / 2, b.y + ny * wb / 2},
               {b.x - nx * wb / 2, b.y - ny * wb / 2},
               {a.x - nx * wa / 2, a.y - ny * wa / 2}});
}

void raster::add_stroke(const std::vector<point>& pts, float w0, float w1) {
  if (w1 < 0) w1 = w0;
  if (pts.empty()) return;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
    const float wi = w0 + (w1 - w0) * t;
    if (wi > 1.5f) add_disc(pts[i].x, pts[i].y, wi / 2);
    if (i + 1 < n) {
      const float wn = w0 + (w1 - w0) * (static_cast<float>(i + 1) / static_cast<float>(n - 1));
      add_segment(pts[i], pts[i + 1], wi, wn);
    }
  }
}

std::vector<point> raster::star_points(float cx, float cy, float outer, float inner, int tips,
                                       float angle) {
  std::vector<point> pts;
  for (int i = 0; i < tips * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = angle + pi * static_cast<float>(i) / static_cast<float>(tips);
    pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return pts;
}

void raster::apply_colour(rgb colour, float opacity) {
  apply_paint([colour](float, float) { return colour; }, opacity);
}

void raster::glow(float cx, float cy, float rx, float ry, rgb colour, float strength) {
  const int x0 = std::max(0, static_cast<int>(cx - rx)),
            x1 = std::min(width_ - 1, static_cast<int>(cx + rx));
  const int y0 = std::max(0, static_cast<int>(cy - ry)),
            y1 = std::min(height_ - 1, static_cast<int>(cy + ry));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d >= 1) continue;
      const float t = (1 - d) * (1 - d) * strength;
      rgb& p = at(x, y);
      p = mix(p, colour, t);
    }
  }
}

void raster::glow(float cx, float cy, float r, rgb colour, float strength) {
  glow(cx, cy, r, r, colour, strength);
}

float raster::luminance(float r, float g, float b) {
  return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

float raster::lightness(int left, int top, int w, int h) const {
  float sum = 0;
  int n = 0;
  for (int y = std::max(0, top); y < std::min(height_, top + h); y += 2) {
    for (int x = std::max(0, left); x < std::min(width_, left + w); x += 2) {
      const rgb& p = at(x, y);
      sum += luminance(p.r, p.g, p.b);
      ++n;
    }
  }
  return n > 0 ? sum / static_cast<float>(n) : 1;
}

engine::texture raster::to_texture() const {
  engine::texture out(width_, height_);
  // An ordered dither below one step keeps the long soft gradients free of bands; unlike random
  // noise its repeating pattern still compresses well.
  static constexpr std::array<float, 16> bayer = {0, 8,  2, 10, 12, 4, 14, 6,
                                                  3, 11, 1, 9,  15, 7, 13, 5};
  auto byte = [](float v, float dither) {
    return static_cast<std::uint32_t>(
        static_cast<std::uint8_t>(std::clamp(v * 255.0f + dither + 0.5f, 0.0f, 255.0f)));
  };
  for (int y = 0; y < height_; ++y) {
    std::uint32_t* row = out.row(y);
    for (int x = 0; x < width_; ++x) {
      const float dither =
          (bayer[static_cast<std::size_t>((y & 3) * 4 + (x & 3))] + 0.5f) / 16.0f - 0.5f;
      const rgb& p = at(x, y);
      row[x] = byte(p.r, dither) | byte(p.g, dither) << 8 | byte(p.b, dither) << 16 | 0xFF000000u;
    }
  }
  return out;
}

}  // namespace pictures
