#include "engine/gfx/texture.h"

#include <algorithm>

namespace engine {

texture::texture(int w, int h, std::string name)
    : width_(std::max(0, w)),
      height_(std::max(0, h)),
      name_(std::move(name)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

std::uint32_t texture::pack(color c) {
  auto ch = [](float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return ch(c.r) | ch(c.g) << 8 | ch(c.b) << 16 | ch(c.a) << 24;
}

void texture::fill(color c) {
  std::fill(pixels_.begin(), pixels_.end(), pack(c));
}

bool texture::copy_block(int x, int y, int w, int h, texture& out) const {
  if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) return false;
  out = texture(w, h, name_);
  for (int r = 0; r < h; ++r) std::copy_n(row(y + r) + x, w, out.row(r));
  return true;
}

}  // namespace engine
