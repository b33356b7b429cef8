#pragma once

#include <cstdint>
#include <string_view>

namespace pictures {

// Repeatable randomness: every picture gets its own scatter of trees, stars and clouds, seeded
// from its image number and background, and the same scatter on every build. Beside the rolls it
// offers smooth value noise for paper grain, wood and water.
class dice {
 public:
  explicit dice(std::uint64_t seed) : state_(seed) {}

  // 0 up to 1.
  float roll();
  float roll(float lo, float hi);
  std::uint64_t state() const { return state_; }

  // A seed from a text (FNV-1a).
  static std::uint64_t seed_of(std::string_view text);
  // A random 0..1 for one lattice point, and noise that runs smoothly between lattice points.
  static float hash(int x, int y, std::uint32_t seed);
  static float noise(float x, float y, std::uint32_t seed);

 private:
  std::uint64_t state_ = 0;
};

}  // namespace pictures
