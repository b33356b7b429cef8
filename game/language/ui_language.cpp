#include "game/language/ui_language.h"

#include <string>

#include "engine/app/app.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/shell/pref_keys.h"

int ui_language::stored() {
  const int index = engine::prefs().get_int(pref_keys::language_index, 0);
  if (index >= 0 && index < count) return index;
  const std::string n = std::to_string(index);
  engine::log().error_once("language_index " + n,
                           "the stored language_index " + n +
                               " is not one of the six languages; the interface speaks English");
  return 0;
}

const char* ui_language::tag(int index) {
  static constexpr const char* tags[count] = {"en", "es", "de", "fr", "pt", "tr"};
  return index >= 0 && index < count ? tags[index] : tags[0];
}

void ui_language::apply(engine::world& w) {
  w.set_language(tag(stored()));
}
