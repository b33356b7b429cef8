#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class game_object;
class world;

// One loaded scene: its name, the objects it owns, and the reference resolution its layout
// rectangles are given in; a scene that can be laid out for a screen held sideways also has a
// landscape reference resolution, which its objects' landscape rectangles are given in.
class scene {
 public:
  scene(engine::world& w, std::string name) : world_(w), name_(std::move(name)) {}
  ~scene();
  scene(const scene&) = delete;
  scene& operator=(const scene&) = delete;

  const std::string& name() const { return name_; }
  // A new object, active, as the last child of `parent` (or at the top).
  game_object& create_object(std::string name, game_object* parent = nullptr);
  const std::vector<std::unique_ptr<game_object>>& objects() const { return objects_; }

  vec2 reference_resolution() const { return reference_resolution_; }
  void set_reference_resolution(vec2 r) { reference_resolution_ = r; }
  // {0, 0} while the scene keeps its one layout on every screen.
  vec2 landscape_resolution() const { return landscape_resolution_; }
  void set_landscape_resolution(vec2 r) { landscape_resolution_ = r; }
  bool has_landscape() const { return landscape_resolution_.x > 0 && landscape_resolution_.y > 0; }
  engine::world& world() const { return world_; }
  bool building() const { return building_; }

 private:
  friend class world;
  engine::world& world_;
  std::string name_;
  std::vector<std::unique_ptr<game_object>> objects_;
  vec2 reference_resolution_{1080, 1920};
  vec2 landscape_resolution_{0, 0};
  bool building_ = false;
};

}  // namespace engine
