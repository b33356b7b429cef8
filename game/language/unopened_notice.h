#pragma once

#include "engine/core/component.h"

#include "engine/fwd.h"

// Tells the player, in the interface's language, when a page they asked for could not be opened
// ("Visit website", "Open source page" on a machine without a web browser), on the shell's
// notice; the address itself goes to the log. The platform says which addresses stayed unopened.
class unopened_notice : public engine::component {
 public:
  SC_COMPONENT(unopened_notice)
  static void register_class(engine::app& a);

 protected:
  void update() override;
  bool wants_update() const override { return true; }
};
