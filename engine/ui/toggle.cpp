#include "engine/ui/toggle.h"

namespace engine {

void toggle::describe(field_list& f) {
  f.add("is_on", is_on);
}

void toggle::set(bool on) {
  if (is_on == on) return;
  is_on = on;
  on_change.invoke();
}

}  // namespace engine
