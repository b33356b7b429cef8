#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/sprite.h"
#include "engine/ui/text_label.h"

namespace engine {

// A text label whose text may hold inline sprite tags such as "<sprite=0>"; the tags stay in the
// text and the renderer draws sprite N of the label's sprite set in their place.
class rich_text_label : public text_label {
 public:
  SC_COMPONENT(rich_text_label)
  void describe(field_list& f) override;

  std::vector<std::shared_ptr<sprite>> sprite_set;
  // One line, counted from 0, drawn over a band of `highlight_color` (a list's own entry); -1 for
  // none. The text itself stays as it is.
  int highlight_line = -1;
  engine::color highlight_color{1, 0.85f, 0.3f, 0.5f};

  // The text split into runs of plain text and sprite tags, for the renderer.
  struct run {
    std::string text;
    int sprite = -1;  // the sprite index for a tag run
  };
  static std::vector<run> runs(const std::string& text);
};

}  // namespace engine
