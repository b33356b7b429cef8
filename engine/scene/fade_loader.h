#pragma once

#include <optional>
#include <string>

#include "engine/core/geometry.h"

namespace engine {

class world;

// Loads a scene by name behind a cover of a colour: the cover fades in, the scene loads, the cover
// fades out. It runs on real time, so a stopped game clock does not hold it; requests made while
// a fade runs are ignored. A fade asked for before the first frame starts covered.
class fade_loader {
 public:
  explicit fade_loader(engine::world& w) : world_(w) {}
  // How long each way of a fade takes at most when the player asked for less motion.
  static constexpr double reduced_motion_s = 0.1;

  struct request {
    std::string scene;
    engine::color color;
    float multiplier = 1;
  };

  // False (and nothing happens) while another fade runs or for an unknown scene.
  bool fade_to(const std::string& scene, engine::color c, float multiplier);
  // Moves the fade along by real time.
  void tick(double real_dt);
  void cancel();

  bool running() const { return phase_ != phase::idle; }
  // How much the cover hides the screen now, 0 to 1, and in which colour.
  float cover_alpha() const;
  engine::color cover_color() const { return current_ ? current_->color : color::clear(); }
  // The last request that was accepted.
  const std::optional<request>& last_accepted() const { return last_; }

 private:
  enum class phase { idle, covering, uncovering };
  double phase_length() const;
  engine::world& world_;
  phase phase_ = phase::idle;
  double elapsed_ = 0;
  bool ticked_ = false;  // a frame has gone by (and may have been drawn)
  std::optional<request> current_, last_;
};

}  // namespace engine
