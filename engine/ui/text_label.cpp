#include "engine/ui/text_label.h"

namespace engine {

void text_label::describe(field_list& f) {
  f.add("text", text);
  f.add("color", color);
  f.add("font_size", font_size);
  f.add("bold", bold);
  f.add("wrap", wrap);
}

}  // namespace engine
