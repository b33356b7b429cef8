#pragma once

#include "engine/core/component.h"
#include "engine/ui/binding.h"

namespace engine {

// A pressable control; its look is the image on the same object.
class button : public component {
 public:
  SC_COMPONENT(button)
  void describe(field_list& f) override;

  binding on_click;
  bool interactable = true;

  // Shown (object and ancestors active), enabled and interactable.
  bool can_click() const;
  // A player's click: calls the binding when the button can be clicked; false otherwise.
  bool click();
};

}  // namespace engine
