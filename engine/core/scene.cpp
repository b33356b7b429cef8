#include "engine/core/scene.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

scene::~scene() = default;

game_object& scene::create_object(std::string name, game_object* parent) {
  auto obj = std::unique_ptr<game_object>(
      new game_object(*this, world_.next_object_id(), std::move(name)));
  game_object& ref = *obj;
  objects_.push_back(std::move(obj));
  if (parent) ref.set_parent(parent);
  return ref;
}

}  // namespace engine
