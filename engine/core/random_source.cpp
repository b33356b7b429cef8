#include "engine/core/random_source.h"

namespace engine {

random_source::random_source() : gen_(std::random_device{}()) {}

int random_source::range(int a, int b) {
  if (b <= a) return a;
  // Rejection sampling keeps every value equally likely, the same way on every platform.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do r = gen_();
  while (r >= limit);
  return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

}  // namespace engine
