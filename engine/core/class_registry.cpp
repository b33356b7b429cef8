#include "engine/core/class_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

namespace detail {
std::string readable_type(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}
}  // namespace detail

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
