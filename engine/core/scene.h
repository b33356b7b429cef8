#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class game_object;
class world;

// One loaded scene: its name, the objects it owns, and the reference resolution its layout
// rectangles are given in.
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
  engine::world& world() const { return world_; }
  bool building() const { return building_; }

 private:
  friend class world;
  engine::world& world_;
  std::string name_;
  std::vector<std::unique_ptr<game_object>> objects_;
  vec2 reference_resolution_{1080, 1920};
  bool building_ = false;
};

}  // namespace engine
