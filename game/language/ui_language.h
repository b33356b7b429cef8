#pragma once

// The language the interface speaks, by language index: 0 English, 1 Spanish, 2 German, 3 French,
// 4 Portuguese, 5 Turkish.
class ui_language {
 public:
  static constexpr int count = 6;
  // The stored language index, or English (0) when the store holds a number that is no language,
  // which is said once in the log.
  static int stored();
};
