#include "tools/picture_maker/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pictures {
namespace {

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

}  // namespace

overlay overlay::trimmed_from(const engine::texture& t, bool premultiplied, point* trimmed) {
  overlay g;
  int x0 = t.width(), y0 = t.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < t.height(); ++y) {
    const std::uint32_t* row = t.row(y);
    for (int x = 0; x < t.width(); ++x) {
      if ((row[x] >> 24) != 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < x0) return g;
  if (trimmed != nullptr) *trimmed = {static_cast<float>(x0 - 1), static_cast<float>(y0 - 1)};
  g.width_ = x1 - x0 + 3;
  g.height_ = y1 - y0 + 3;
  g.rgba_.assign(static_cast<std::size_t>(g.width_) * static_cast<std::size_t>(g.height_) * 4,
                 0.0f);
  for (int y = y0; y <= y1; ++y) {
    const std::uint32_t* row = t.row(y);
    for (int x = x0; x <= x1; ++x) {
      const std::uint32_t p = row[x];  // bytes R, G, B, A
      const float a = static_cast<float>(p >> 24) / 255.0f;
      const float k = premultiplied ? 1.0f / 255.0f : a / 255.0f;
      float* o =
          &g.rgba_[(static_cast<std::size_t>(y - y0 + 1) * static_cast<std::size_t>(g.width_) +
                    static_cast<std::size_t>(x - x0 + 1)) *
                   4];
      o[0] = static_cast<float>(p & 255) * k;
      o[1] = static_cast<float>((p >> 8) & 255) * k;
      o[2] = static_cast<float>((p >> 16) & 255) * k;
      o[3] = a;
    }
  }
  return g;
}

overlay overlay::whole(const engine::texture& t) {
  overlay g;
  g.width_ = t.width();
  g.height_ = t.height();
  g.rgba_.resize(t.pixels().size() * 4);
  for (std::size_t i = 0; i < t.pixels().size(); ++i) {
    const std::uint32_t p = t.pixels()[i];
    const float a = static_cast<float>(p >> 24) / 255.0f;
    for (std::size_t k = 0; k < 3; ++k)
      g.rgba_[i * 4 + k] = static_cast<float>((p >> (8 * k)) & 255) / 255.0f * a;
    g.rgba_[i * 4 + 3] = a;
  }
  return g;
}

overlay overlay::scaled(int w, int h) const {
  if (width_ == w && height_ == h) return *this;
  return {w, h, resample(rgba_, width_, height_, w, h)};
}

engine::texture overlay::to_texture() const {
  engine::texture out(width_, height_);
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(
        static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)));
  };
  for (std::size_t i = 0; i < out.pixels().size(); ++i) {
    const float* s = &rgba_[i * 4];
    const float a = s[3];
    std::uint32_t p = byte(a) << 24;
    for (std::size_t k = 0; k < 3; ++k) p |= byte(a > 0 ? s[k] / a : 0) << (8 * k);
    out.pixels()[i] = p;
  }
  return out;
}

float overlay::lightness() const {
  float sum = 0, weight = 0;
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    sum += raster::luminance(rgba_[i], rgba_[i + 1], rgba_[i + 2]);
    weight += rgba_[i + 3];
  }
  return weight > 0 ? sum / weight : 1;
}

void overlay::draw(raster& onto, int left, int top, float opacity) const {
  for (int y = 0; y < height_; ++y) {
    const int cy = top + y;
    if (cy < 0 || cy >= onto.height()) continue;
    for (int x = 0; x < width_; ++x) {
      const int cx = left + x;
      if (cx < 0 || cx >= onto.width()) continue;
      const float* s = &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(x)) *
                              4];
      const float a = s[3] * opacity;
      if (a <= 0) continue;
      rgb& p = onto.at(cx, cy);
      p = {s[0] * opacity + p.r * (1 - a), s[1] * opacity + p.g * (1 - a),
           s[2] * opacity + p.b * (1 - a)};
    }
  }
}

void overlay::draw_shadow(raster& onto, int left, int top, int blur, rgb colour, float opacity,
                          float spread) const {
  const int pad = blur * 2;
  const int w = width_ + pad * 2, h = height_ + pad * 2;
  std::vector<float> a(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      a[static_cast<std::size_t>((y + pad) * w + x + pad)] =
          rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)) *
                    4 +
                3];
    }
  }
  box_blur(a, w, h, blur);
  box_blur(a, w, h, blur);
  for (int y = 0; y < h; ++y) {
    const int cy = top - pad + y;
    if (cy < 0 || cy >= onto.height()) continue;
    for (int x = 0; x < w; ++x) {
      const int cx = left - pad + x;
      if (cx < 0 || cx >= onto.width()) continue;
      const float v = std::min(1.0f, a[static_cast<std::size_t>(y * w + x)] * spread) * opacity;
      if (v <= 0) continue;
      rgb& p = onto.at(cx, cy);
      p = mix(p, colour, v);
    }
  }
}

}  // namespace pictures
