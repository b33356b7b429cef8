#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/app/app.h"
#include "engine/core/field_ref.h"

#include "engine/fwd.h"

namespace scenario {

// Finds what a scenario names: objects by reference (component.field, tag:, name:, bound:, arg:,
// then /k and /..), live components by class, and fields by path (with [i] and members).
class scene_query {
 public:
  explicit scene_query(engine::app& a) : app_(a) {}

  engine::game_object* object(const std::string& ref, std::string* error) const;
  // A singleton's Instance, else the first such component of the active scene, else of the kept
  // objects.
  engine::component* live_component(const std::string& class_name, std::string* error) const;

  struct field_hit {
    std::unique_ptr<engine::field_ref> ref;  // null for a .size query
    std::optional<std::size_t> size;
  };
  std::optional<field_hit> field(const std::string& path, std::string* error) const;

  // The shown button bound to class.handler (with that argument, when given).
  engine::button* bound_button(const std::string& class_dot_handler, const engine::value* argument,
                               std::string* error) const;

  static bool shown(const engine::game_object* o);
  // The label on the object, or else the first label found depth-first below it.
  static engine::text_label* label_of(engine::game_object* o);
  // The text of the label or input field on the object, or else of the first label below it.
  static std::optional<std::string> text_of(engine::game_object* o);

 private:
  engine::game_object* base_object(const std::string& base, std::string* error) const;
  engine::app& app_;
};

}  // namespace scenario
