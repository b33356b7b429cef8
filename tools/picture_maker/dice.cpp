#include "tools/picture_maker/dice.h"

#include <cmath>

#include "tools/picture_maker/raster.h"

namespace pictures {

float dice::roll() {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<float>((state_ >> 40) & 0xFFFFFF) / 16777216.0f;
}

float dice::roll(float lo, float hi) {
  return lo + (hi - lo) * roll();
}

std::uint64_t dice::seed_of(std::string_view text) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const char ch : text) {
    h ^= static_cast<unsigned char>(ch);
    h *= 1099511628211ULL;
  }
  return h;
}

float dice::hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

float dice::noise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = smooth(0, 1, x - fx), ty = smooth(0, 1, y - fy);
  const float top = hash(ix, iy, seed) + (hash(ix + 1, iy, seed) - hash(ix, iy, seed)) * tx;
  const float bottom =
      hash(ix, iy + 1, seed) + (hash(ix + 1, iy + 1, seed) - hash(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

}  // namespace pictures
