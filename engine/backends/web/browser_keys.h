#pragma once

#include <string>

namespace engine {

// A key of the page's keyboard events by the engine's name for it ("Escape", "LeftShift", "1",
// "H", "Up", "Shift+Tab"); empty for keys the engine has no name for.
class browser_keys {
 public:
  // `key` and `code` as a KeyboardEvent gives them, and whether Shift is held.
  static std::string name(const std::string& key, const std::string& code, bool shift = false);
};

}  // namespace engine
