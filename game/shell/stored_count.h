#pragma once

// The numbers play counts up and down in the preference store (the coins, the right answers, the
// unlocked level): a step never carries one past the limits of a stored integer, so a store that
// already holds the largest balance keeps it instead of wrapping round to a debt.
class stored_count {
 public:
  // Adds `step` to the number stored under `key` (`fallback` when absent), held within the range
  // of a stored integer; stores the result and returns it.
  static int add(const char* key, int step, int fallback = 0);
};
