#include "game/shell/text_size.h"

#include "engine/app/app.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/shell/pref_keys.h"

bool text_size::stored_large() {
  return engine::prefs().get_int(pref_keys::large_text, 0) == 1;
}

void text_size::store(engine::world& w, bool large) {
  engine::prefs().set_int(pref_keys::large_text, large ? 1 : 0);
  apply(w);
}

void text_size::apply(engine::world& w) {
  w.set_text_scale(stored_large() ? large_step : 1.0f);
}
