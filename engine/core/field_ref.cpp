/*
 * Looks up field views by name and components by predicate, here where component and game_object
 * are complete types.
 */
#include "engine/core/field_ref.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

std::unique_ptr<field_ref> field_list::take(std::string_view name) {
  // The name stays in the list with an emptied view, so taking it again gives null.
  for (auto& [n, ref] : entries_)
    if (n == name) return std::move(ref);
  return nullptr;
}

std::vector<std::string> field_list::names() const {
  std::vector<std::string> out;
  for (auto& [n, ref] : entries_) out.push_back(n);
  return out;
}

game_object* owner_of(component* c) {
  return c ? &c->object() : nullptr;
}

component* find_component_matching(game_object* o, bool (*is_wanted)(component*)) {
  if (!o) return nullptr;
  for (auto& c : o->components())
    if (is_wanted(c.get())) return c.get();
  return nullptr;
}

}  // namespace engine
