#pragma once

#include "engine/core/component.h"
#include "engine/ui/binding.h"

namespace engine {

// An on/off switch.
class toggle : public component {
 public:
  SC_COMPONENT(toggle)
  void describe(field_list& f) override;

  bool is_on = false;
  binding on_change;

  // Sets the state; the change binding runs when the state changes.
  void set(bool on);
};

}  // namespace engine
