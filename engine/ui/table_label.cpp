#include "engine/ui/table_label.h"

namespace engine {

void table_label::describe(field_list& f) {
  f.add("font_size", font_size);
  f.add("highlight_row", highlight_row);
  f.add("most_blocks", most_blocks);
}

}  // namespace engine
