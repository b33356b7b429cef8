#pragma once

#include "game/shell/device_class.h"

#include "engine/fwd.h"

// The scene that opens first: it creates the persistent shell object and moves on.
class launch_scene {
 public:
  static constexpr const char* name = device_class::launch_scene_name;
  static void register_scene(engine::world& w);
};
