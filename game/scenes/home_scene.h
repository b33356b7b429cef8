#pragma once

#include "engine/fwd.h"

// The four home scene variants: TAB_HOME, ANDROID_HOME, IOS_HOME_PHONE and IOS_HOME_IPAD, with the
// same components and handlers in a phone or a tablet layout.
class home_scene {
 public:
  static void register_scenes(engine::world& w);
  static void build(engine::scene& s, bool tablet);
};
