#pragma once

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

// The services a world's components reach without naming what owns them. The owner (the app) sets
// each one once, by its type; a component finds it by type. This is how the engine's folders
// below the app reach the platform or the web client while including nothing above themselves.
class service_context {
 public:
  template <class T>
  void set(T& service) {
    entries_[std::type_index(typeid(T))] = &service;
  }
  template <class T>
  void clear() {
    entries_.erase(std::type_index(typeid(T)));
  }
  // Null when the owner set no T: the caller logs and carries on.
  template <class T>
  T* find() const {
    auto it = entries_.find(std::type_index(typeid(T)));
    return it == entries_.end() ? nullptr : static_cast<T*>(it->second);
  }

 private:
  std::unordered_map<std::type_index, void*> entries_;
};

}  // namespace engine
