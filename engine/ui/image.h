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
};

}  // namespace engine
