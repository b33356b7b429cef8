#include "engine/scene/fade_loader.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/platform_services.h"

namespace engine {

namespace {
// Whether the player asked for less motion (the platform says, where the app offers one).
bool asks_less_motion(const world& w) {
  const auto* platform = w.services().find<platform_services>();
  return platform && platform->device().reduced_motion;
}
}  // namespace

double fade_loader::phase_length() const {
  // One unit of fade takes a second; the multiplier speeds it up (3.0: a third of a second each
  // way).
  const float m = current_ && current_->multiplier > 0 ? current_->multiplier : 1.0f;
  // Asked for less motion, the cover comes and goes at once, or nearly: a tenth of a second.
  if (asks_less_motion(world_)) return std::min(1.0 / m, reduced_motion_s);
  return 1.0 / m;
}

bool fade_loader::fade_to(const std::string& scene, engine::color c, float multiplier) {
  if (running() || !world_.has_scene(scene)) return false;
  current_ = request{scene, c, multiplier};
  last_ = current_;
  phase_ = phase::covering;
  // Before the first frame nothing is on the screen to hide: the cover starts whole, so the
  // scene a launch goes to at once loads in the first frame and shows as the cover lifts.
  elapsed_ = ticked_ ? 0 : phase_length();
  return true;
}

void fade_loader::tick(double real_dt) {
  ticked_ = true;
  if (!running()) return;
  elapsed_ += real_dt;
  if (phase_ == phase::covering && elapsed_ >= phase_length()) {
    elapsed_ = 0;
    phase_ = phase::uncovering;
    world_.load_scene(current_->scene);
  } else if (phase_ == phase::uncovering && elapsed_ >= phase_length()) {
    phase_ = phase::idle;
    current_.reset();
  }
}

void fade_loader::cancel() {
  phase_ = phase::idle;
  current_.reset();
}

float fade_loader::cover_alpha() const {
  if (!running()) return 0;
  const float t = static_cast<float>(std::clamp(elapsed_ / phase_length(), 0.0, 1.0));
  return phase_ == phase::covering ? t : 1 - t;
}

}  // namespace engine
