#include "engine/ui/pulse_animation.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_clock.h"
#include "engine/core/world.h"

namespace engine {

void pulse_animation::describe(field_list& f) {
  f.add("amplitude", amplitude);
  f.add("period", period);
}

void pulse_animation::update() {
  if (!enabled()) return;
  phase_ += object().world().clock().real_delta() / period;
  const float s = 1.0f + amplitude * static_cast<float>(std::sin(phase_ * 2 * std::numbers::pi));
  object().scale() = {s, s, 1};
}

}  // namespace engine
