#include "engine/backends/web/browser_keys.h"

namespace engine {

std::string browser_keys::name(const std::string& key, const std::string& code) {
  if (code == "ShiftLeft") return "LeftShift";
  if (code == "ShiftRight") return "RightShift";
  if (key == "Escape" || key == "Backspace" || key == "Tab") return key;
  if (key == "Enter") return "Return";
  if (key == " ") return "Space";
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= '0' && c <= '9') return key;
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
    if (c >= 'A' && c <= 'Z') return key;
  }
  return {};
}

}  // namespace engine
