#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/binding.h"

namespace engine {

// A one-line text entry box; the text is what the player typed.
class input_field : public component {
 public:
  SC_COMPONENT(input_field)
  void describe(field_list& f) override;

  std::string text;
  std::string placeholder;
  int character_limit = 0;  // 0: no limit
  bool focused = false;

  // Typing: adds the text (cut to the limit, counted in characters).
  void type(const std::string& utf8);
  void backspace();
};

}  // namespace engine
