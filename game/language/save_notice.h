#pragma once

#include "engine/core/component.h"
#include "engine/prefs/preference_store.h"

#include "engine/fwd.h"

// Tells the player, in the interface's language, when progress stops reaching the disk (a full or
// failing disk, a store another program holds) and when it is saved again: once at each change,
// on the shell's notice. The store says where the changes are; the words are the game's.
class save_notice : public engine::component {
 public:
  SC_COMPONENT(save_notice)
  static void register_class(engine::app& a);

  // Long notices stay longer than the usual two seconds.
  static constexpr double seconds = 4;

 protected:
  void update() override;
  bool wants_update() const override { return true; }

 private:
  engine::preference_store::save_state told_ = engine::preference_store::save_state::saved;
};
