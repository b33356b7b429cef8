#pragma once

#include <string>

#include "engine/fwd.h"

// The four game scene variants: ANDROID_TABLET, ANDROID_PHONE, IOS_IPHONE and IOS_IPAD, with the
// same components and handlers in a phone or a tablet layout.
class game_scene {
 public:
  static void register_scenes(engine::world& w);
  static void build(engine::scene& s, bool tablet);
};
