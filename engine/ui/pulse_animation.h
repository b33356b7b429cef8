#pragma once

#include "engine/core/component.h"

namespace engine {

// Makes its object breathe (scale up and down) while enabled, and sends a ring out of it once a
// breath: its `glow`, a picture laid behind the object, grows out from it and fades. The pause
// button uses it: a paused game must be seen at a glance. Disabled, the object is at its own size
// again and the ring is gone.
class pulse_animation : public component {
 public:
  SC_COMPONENT(pulse_animation)
  void describe(field_list& f) override;

  float amplitude = 0.14f;
  float period = 0.9f;  // seconds, real time
  // The ring behind the object; may be none. It is shown only while the animation runs.
  game_object* glow = nullptr;
  float glow_growth = 0.45f;  // how far the ring grows past the object's size, at its widest
  float glow_alpha = 0.7f;    // the ring's opacity as it leaves the object

 protected:
  void on_enable() override;
  void on_disable() override;
  void update() override;
  bool wants_update() const override { return true; }

 private:
  void place_glow(double fraction);
  double phase_ = 0;
};

}  // namespace engine
