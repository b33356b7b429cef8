#include "engine/core/class_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/logger.h"

namespace engine {

namespace detail {
std::string readable_type(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}
}  // namespace detail

class_info& class_registry::claim(const std::string& name) {
  if (classes_.count(name)) {
    report("the class name " + name + " is registered twice; give each class a name of its own");
    refused_ = {};
    return refused_;
  }
  return classes_[name];
}

void class_registry::report(std::string problem) {
  if (log_) log_->error(problem);
  problems_.push_back(std::move(problem));
}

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
