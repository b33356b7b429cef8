#include "engine/ui/accessible.h"

namespace engine {

void accessible::describe(field_list& f) {
  f.add("label", label);
  f.add("lang", lang);
  f.add("heading_level", heading_level);
  f.add("focus_first", focus_first);
}

std::string accessible::name() const {
  if (name_of) return name_of(object());
  return label;
}

}  // namespace engine
