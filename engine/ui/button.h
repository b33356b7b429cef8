#pragma once

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/ui/binding.h"

namespace engine {

// A pressable control; its look is the image on the same object.
class button : public component {
 public:
  SC_COMPONENT(button)
  void describe(field_list& f) override;

  binding on_click;
  bool interactable = true;

  // How a button that cannot be pressed is drawn: a flat one in a neutral grey under which its
  // white caption still stands out by 5:1, a picture darker by this much.
  static constexpr color disabled_color{0.43f, 0.43f, 0.45f, 1};
  static constexpr float disabled_picture_dim = 0.55f;

  // Shown (object and ancestors active), enabled and interactable.
  bool can_click() const;
  // A player's click: calls the binding when the button can be clicked; false otherwise.
  bool click();
};

}  // namespace engine
