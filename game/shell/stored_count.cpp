#include "game/shell/stored_count.h"

#include <algorithm>
#include <climits>

#include "engine/app/app.h"
#include "engine/prefs/preference_store.h"

int stored_count::add(const char* key, int step, int fallback) {
  auto& prefs = engine::prefs();
  const long long sum = static_cast<long long>(prefs.get_int(key, fallback)) + step;
  const int held = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  prefs.set_int(key, held);
  return held;
}
