#include "engine/ui/input_field.h"

#include "engine/core/text_util.h"

namespace engine {

void input_field::describe(field_list& f) {
  f.add("text", text);
  f.add("placeholder", placeholder);
  f.add("focused", focused);
}

void input_field::type(const std::string& utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len = 1;
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    if (character_limit > 0 &&
        text_util::utf8_length(text) >= static_cast<std::size_t>(character_limit))
      return;
    text += utf8.substr(i, len);
    i += len;
  }
}

void input_field::backspace() {
  while (!text.empty()) {
    auto c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace engine
