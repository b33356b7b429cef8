#include "engine/backends/web/browser_keys.h"

namespace engine {

std::string browser_keys::name(const std::string& key, const std::string& code, bool shift) {
  if (code == "ShiftLeft") return "LeftShift";
  if (code == "ShiftRight") return "RightShift";
  if (key == "Tab") return shift ? "Shift+Tab" : "Tab";
  if (key == "Escape" || key == "Backspace" || key == "F1" || key == "?") return key;
  if (key == "Enter") return "Return";
  if (key == " ") return "Space";
  if (key == "ArrowUp") return "Up";
  if (key == "ArrowDown") return "Down";
  if (key == "ArrowLeft") return "Left";
  if (key == "ArrowRight") return "Right";
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= '0' && c <= '9') return key;
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
    if (c >= 'A' && c <= 'Z') return key;
  }
  return {};
}

}  // namespace engine
