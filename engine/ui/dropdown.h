#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/binding.h"

namespace engine {

// A list of entries of which one is selected.
class dropdown : public component {
 public:
  SC_COMPONENT(dropdown)
  void describe(field_list& f) override;

  std::vector<std::string> options;
  binding on_value_changed;
  bool expanded = false;  // the list is open on screen

  int value() const { return value_; }
  // Selects an entry (clamped to the list); the change binding runs when the selection changes.
  void set_value(int v);
  void set_value_without_notify(int v);
  // Selects an entry and runs the change binding, as picking it from the open list does.
  void choose(int v);

 private:
  int clamp(int v) const;
  int value_ = 0;
};

}  // namespace engine
