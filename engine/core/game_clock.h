#pragma once

#include <cstdint>

namespace engine {

// Real time and game time. Game time advances by real time times the time scale, so it stands
// still while the scale is 0 (the hint panel holds a play this way).
class game_clock {
 public:
  void advance(double real_dt) {
    real_dt_ = real_dt;
    game_dt_ = real_dt * time_scale_;
    real_time_ += real_dt_;
    game_time_ += game_dt_;
    ++frame_;
  }
  double real_time() const { return real_time_; }
  double game_time() const { return game_time_; }
  double real_delta() const { return real_dt_; }
  double game_delta() const { return game_dt_; }
  std::int64_t frame() const { return frame_; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }

 private:
  double real_time_ = 0, game_time_ = 0, real_dt_ = 0, game_dt_ = 0;
  float time_scale_ = 1;
  std::int64_t frame_ = 0;
};

}  // namespace engine
