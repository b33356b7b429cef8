#include "engine/backends/web/browser_keys.h"

#include <gtest/gtest.h>

namespace {

// The keys the game listens for get the names the desktop gives them; the rest none.
TEST(browser_keys_test, the_engines_names) {
  const struct {
    const char* key;
    const char* code;
    const char* name;
    bool shift = false;
  } cases[] = {
      {"Escape", "Escape", "Escape"},
      {"Shift", "ShiftLeft", "LeftShift"},
      {"Shift", "ShiftRight", "RightShift"},
      {"Enter", "Enter", "Return"},
      {" ", "Space", "Space"},
      {"Backspace", "Backspace", "Backspace"},
      {"3", "Digit3", "3"},
      {"3", "Numpad3", "3"},
      {"h", "KeyH", "H"},
      {"P", "KeyP", "P"},
      // The focus's keys: Tab both ways, the arrows, the list of keys.
      {"Tab", "Tab", "Tab"},
      {"Tab", "Tab", "Shift+Tab", true},
      {"ArrowUp", "ArrowUp", "Up"},
      {"ArrowDown", "ArrowDown", "Down"},
      {"ArrowLeft", "ArrowLeft", "Left"},
      {"ArrowRight", "ArrowRight", "Right"},
      {"F1", "F1", "F1"},
      {"?", "Slash", "?", true},
      {"é", "Digit2", ""},
      {"F5", "F5", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::browser_keys::name(c.key, c.code, c.shift), c.name) << c.key << " " << c.code;
}

}  // namespace
