#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one shared random generator. The game never seeds it; tests and scenarios may.
class random_source {
 public:
  random_source();
  void seed(std::uint64_t s) { gen_.seed(s); }
  // A uniformly random integer n with a <= n < b (a when b <= a).
  int range(int a, int b);

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
