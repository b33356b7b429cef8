#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace engine {

// Real time and game time. Game time advances by real time times the time scale, so it stands
// still while the scale is 0 (the hint panel) and while anything holds the clock (a panel or an ad
// over a play). Holds add up: game time goes on only once the last is gone, at the scale last set.
class game_clock {
 public:
  // Asked at every frame while its hold lasts: true while it stands game time still.
  using hold_check = std::function<bool()>;

  void advance(double real_dt) {
    real_dt_ = real_dt;
    game_dt_ = real_dt * time_scale();
    real_time_ += real_dt_;
    game_time_ += game_dt_;
    ++frame_;
  }
  double real_time() const { return real_time_; }
  double game_time() const { return game_time_; }
  double real_delta() const { return real_dt_; }
  double game_delta() const { return game_dt_; }
  std::int64_t frame() const { return frame_; }
  // The pace of game time now: 0 while held, else the scale last set.
  float time_scale() const { return held() ? 0 : time_scale_; }
  void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }

  // A hold taken and given back; a release without a hold does nothing.
  void hold() { ++holds_; }
  void release() {
    if (holds_ > 0) --holds_;
  }
  // A hold that lasts while `check` answers true, until end_hold with the number returned.
  std::uint64_t hold_while(hold_check check) {
    checks_[next_check_] = std::move(check);
    return next_check_++;
  }
  void end_hold(std::uint64_t id) { checks_.erase(id); }
  bool held() const {
    if (holds_ > 0) return true;
    for (const auto& [id, check] : checks_)
      if (check && check()) return true;
    return false;
  }

 private:
  double real_time_ = 0, game_time_ = 0, real_dt_ = 0, game_dt_ = 0;
  float time_scale_ = 1;
  std::int64_t frame_ = 0;
  int holds_ = 0;
  std::map<std::uint64_t, hold_check> checks_;
  std::uint64_t next_check_ = 1;
};

}  // namespace engine
