#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/ui/text_label.h"

namespace engine {

// Rows of cells drawn as a table in a proportional face, as large as its box allows up to
// `font_size`: each column as wide as its widest cell, aligned its own way (figures to the right,
// so that they line up whatever the length of the words beside them), the stretching column
// taking the width left over. When the box is wide enough, the rows run on in a second block
// beside the first, so that a long list is drawn larger instead of leaving half its box empty.
// One row may stand out on a band, with room around its text. On the object of a label, a table
// that has rows is drawn in the label's place; the label keeps its text (what the list says as
// words), and is drawn again once the table has no rows.
class table_label : public component {
 public:
  SC_COMPONENT(table_label)
  void describe(field_list& f) override;

  struct column {
    text_align align = text_align::left;  // left, center or right within the column
    bool stretch = false;                 // takes the width the other columns leave
  };
  std::vector<column> columns;
  std::vector<std::vector<std::string>> rows;
  float font_size = 48;  // the largest the cells are drawn at, in reference units
  engine::color color = color::black();
  int highlight_row = -1;  // counted from 0; -1 for none
  engine::color highlight_color{1, 0.85f, 0.3f, 0.5f};
  int most_blocks = 2;  // blocks of rows side by side, at most

  // Room in a row: its height is this many times the text size.
  static constexpr float row_height = 1.5f;
};

}  // namespace engine
