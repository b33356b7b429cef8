#include "engine/ui/pulse_animation.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_clock.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/image.h"

namespace engine {

void pulse_animation::describe(field_list& f) {
  f.add("amplitude", amplitude);
  f.add("period", period);
  f.add("glow", glow);
  f.add("glow_growth", glow_growth);
  f.add("glow_alpha", glow_alpha);
}

void pulse_animation::on_enable() {
  // Each pause starts with the object growing and a ring leaving it: seen at once.
  phase_ = 0;
  if (glow) glow->set_active(true);
  place_glow(0);
}

void pulse_animation::on_disable() {
  object().scale() = {1, 1, 1};
  if (glow) glow->set_active(false);
}

void pulse_animation::update() {
  if (!enabled()) return;
  // Asked for less motion, it stands still at its size.
  if (auto* platform = service<platform_services>();
      platform && platform->device().reduced_motion) {
    object().scale() = {1, 1, 1};
    return;
  }
  phase_ += object().world().clock().real_delta() / (period > 0 ? period : 1.0f);
  const float s = 1.0f + amplitude * static_cast<float>(std::sin(phase_ * 2 * std::numbers::pi));
  object().scale() = {s, s, 1};
  place_glow(phase_ - std::floor(phase_));
}

void pulse_animation::place_glow(double fraction) {
  if (!glow) return;
  const float t = static_cast<float>(fraction);
  const float g = 1.0f + glow_growth * t;
  glow->scale() = {g, g, 1};
  if (auto* img = glow->get_component<image>()) img->color.a = glow_alpha * (1.0f - t);
}

}  // namespace engine
