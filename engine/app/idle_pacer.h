#pragma once

namespace engine {

// How fast a front end runs its loop. While things move, every frame of the display; once
// nothing on screen has changed for two seconds and no web request waits for its answer, the
// loop rests: a frame every half second, or at once when the player touches the screen, a key
// goes down, the window changes or a reply comes in. A still home screen then costs a phone next
// to nothing. A timed change on an unmoving screen shows up to half a second late, which a
// ticking clock never lets happen (it changes the screen every second).
class idle_pacer {
 public:
  static constexpr int still_frames_to_rest = 120;
  static constexpr double rest_interval_s = 0.5;

  // After a frame: whether it changed the screen, and whether anything (a web request) waits.
  // True when the loop rests from now on.
  bool frame_done(bool drew, bool waiting) {
    if (drew || waiting) {
      still_ = 0;
      resting_ = false;
    } else if (++still_ >= still_frames_to_rest) {
      resting_ = true;
    }
    return resting_;
  }
  // Input, a change of the window, a reply: full speed again.
  void wake() {
    still_ = 0;
    resting_ = false;
  }
  bool resting() const { return resting_; }
  // The longest step of game time one frame may take: a resting frame covers its half second.
  double max_step_s() const { return resting_ ? rest_interval_s + 0.1 : 0.1; }

 private:
  int still_ = 0;
  bool resting_ = false;
};

}  // namespace engine
