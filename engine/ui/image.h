#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/gfx/sprite.h"

namespace engine {

// A coloured rectangle, or a sprite tinted by the colour.
class image : public component {
 public:
  SC_COMPONENT(image)
  void describe(field_list& f) override;

  engine::color color = color::white();
  std::shared_ptr<engine::sprite> sprite;
  bool preserve_aspect = false;
  float corner_radius = 0;  // in reference pixels; rounded panels and buttons
  // The sprite it is to show next (the next question's picture): a renderer may scale it for
  // this place while the screen stands still, so the frame that shows it costs no more. It changes
  // nothing shown.
  std::shared_ptr<engine::sprite> upcoming;
};

}  // namespace engine
