#pragma once

namespace engine {
class world;
}

// The scene that opens first: it creates the persistent shell object and moves on.
class launch_scene {
 public:
  static constexpr const char* name = "LAUNCH";
  static void register_scene(engine::world& w);
};
