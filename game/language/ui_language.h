#pragma once

#include "engine/fwd.h"

// The language the interface speaks, by language index: 0 English, 1 Spanish, 2 German, 3 French,
// 4 Portuguese, 5 Turkish.
class ui_language {
 public:
  static constexpr int count = 6;
  // The stored language index, or English (0) when the store holds a number that is no language,
  // which is said once in the log.
  static int stored();
  // The language's tag, as a page and a screen reader name it: en, es, de, fr, pt, tr.
  static const char* tag(int index);
  // Tells the world which language the interface speaks now (the stored one), so that a screen
  // reader reads its words in it. Every scene does as it is built, and a change of language.
  static void apply(engine::world& w);
};
