#include "engine/ui/button.h"

#include "engine/core/game_object.h"

namespace engine {

void button::describe(field_list& f) {
  f.add("interactable", interactable);
}

bool button::can_click() const {
  return interactable && is_active_and_enabled();
}

bool button::click() {
  if (!can_click()) return false;
  on_click.invoke();
  return true;
}

}  // namespace engine
