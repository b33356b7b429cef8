#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/geometry.h"

namespace engine {

enum class text_align {
  top_left,
  top,
  top_right,
  left,
  center,
  right,
  bottom_left,
  bottom,
  bottom_right
};

// A plain text label.
class text_label : public component {
 public:
  SC_COMPONENT(text_label)
  void describe(field_list& f) override;

  std::string text;
  engine::color color = color::black();
  float font_size = 40;
  text_align align = text_align::center;
  bool bold = false;
  bool wrap = true;
  bool monospace = false;  // columns of text line up (tables of names and figures)
  // The font size is only the largest the text is drawn at: a table of fixed columns, drawn as
  // large as its box allows, rather than a text laid out for its size.
  bool sized_by_box = false;
};

}  // namespace engine
