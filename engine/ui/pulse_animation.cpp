#include "engine/ui/pulse_animation.h"

#include <cmath>
#include <numbers>

#include "engine/app/app.h"
#include "engine/platform/platform_services.h"

namespace engine {

void pulse_animation::describe(field_list& f) {
  f.add("amplitude", amplitude);
  f.add("period", period);
}

void pulse_animation::update() {
  if (!enabled()) return;
  // Asked for less motion, it stands still at its size.
  if (app().platform().device().reduced_motion) {
    object().scale() = {1, 1, 1};
    return;
  }
  phase_ += app().clock().real_delta() / period;
  const float s = 1.0f + amplitude * static_cast<float>(std::sin(phase_ * 2 * std::numbers::pi));
  object().scale() = {s, s, 1};
}

}  // namespace engine
