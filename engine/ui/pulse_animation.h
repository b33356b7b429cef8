#pragma once

#include "engine/core/component.h"

namespace engine {

// Makes its object breathe (scale up and down) while enabled; the pause button uses it.
class pulse_animation : public component {
 public:
  SC_COMPONENT(pulse_animation)
  void describe(field_list& f) override;

  float amplitude = 0.08f;
  float period = 0.8f;  // seconds, real time

 protected:
  void update() override;
  bool wants_update() const override { return true; }

 private:
  double phase_ = 0;
};

}  // namespace engine
