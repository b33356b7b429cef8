/*
 * Lets the mixer run on for a short while after its last sound.
 */
#include "engine/backends/web/mixer_rest.h"

namespace engine {

bool mixer_rest::should_run(bool awake, bool shown, bool busy, double now_ms) {
  if (busy) last_busy_ms_ = now_ms;
  // Last busy at 1000 ms, it still runs at 1499 and rests at 1500.
  return awake && shown && now_ms - last_busy_ms_ < linger_ms;
}

}  // namespace engine
