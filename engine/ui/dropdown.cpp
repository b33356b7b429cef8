#include "engine/ui/dropdown.h"

#include <algorithm>

namespace engine {

void dropdown::describe(field_list& f) {
  f.add("options", options);
  f.add("value", value_);
}

int dropdown::clamp(int v) const {
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void dropdown::set_value(int v) {
  v = clamp(v);
  if (v == value_) return;
  value_ = v;
  on_value_changed.invoke();
}

void dropdown::set_value_without_notify(int v) {
  value_ = clamp(v);
}

void dropdown::choose(int v) {
  value_ = clamp(v);
  expanded = false;
  on_value_changed.invoke();
}

}  // namespace engine
