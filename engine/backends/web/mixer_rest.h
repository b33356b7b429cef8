#pragma once

namespace engine {

// When the browser's mixer may rest. SDL's web audio mixes on the page's main thread, a block of
// sound at a time for as long as its device runs, silent or not; the music plays through the
// page's own media element, so the mixer is wanted only while an effect sounds (or music the
// media element could not play). It runs from an effect's start until a moment after the mixer
// last had something to play (so that the end of the sound, still on its way to the speakers,
// is not cut off), and never before the player's first tap or while the page is hidden.
class mixer_rest {
 public:
  static constexpr double linger_ms = 500;

  // A sound was handed to the mixer at `now_ms`.
  void sounded(double now_ms) { last_busy_ms_ = now_ms; }
  // Whether the mixer's device should run at `now_ms`: `awake` once the player has acted,
  // `shown` while the page is, `busy` while the mixer has a sound playing.
  bool should_run(bool awake, bool shown, bool busy, double now_ms);

 private:
  double last_busy_ms_ = -1e300;
};

}  // namespace engine
