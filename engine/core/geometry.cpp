/*
 * Compares two colours channel by channel, alpha included, each within eps of the other.
 */
#include "engine/core/geometry.h"

#include <cmath>

namespace engine {

bool color::near(const color& o, float eps) const {
  return std::fabs(r - o.r) <= eps && std::fabs(g - o.g) <= eps && std::fabs(b - o.b) <= eps &&
         std::fabs(a - o.a) <= eps;
}

}  // namespace engine
