#include "engine/ui/image.h"

namespace engine {

void image::describe(field_list& f) {
  f.add("color", color);
  f.add("sprite", sprite);
  f.add("preserve_aspect", preserve_aspect);
}

}  // namespace engine
