#include "engine/core/class_registry.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

const class_info* class_registry::find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

const class_info* class_registry::find(const std::type_info& type) const {
  for (auto& [name, info] : classes_)
    if (info.type && *info.type == type) return &info;
  return nullptr;
}

}  // namespace engine
