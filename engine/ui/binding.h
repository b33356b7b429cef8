#pragma once

#include <string>

#include "engine/core/value.h"
#include "engine/core/world.h"

namespace engine {

// What a control calls when it is used: a public handler of a component by name, with an optional
// argument (a number, a text or an object), the way a scene editor stores it.
class binding {
 public:
  binding() = default;
  binding(component& target, std::string handler)
      : target_(&target), handler_(std::move(handler)) {}
  binding(component& target, std::string handler, value argument)
      : target_(&target),
        handler_(std::move(handler)),
        argument_(std::move(argument)),
        has_argument_(true) {}

  bool empty() const { return handler_.empty(); }
  component* target() const { return target_.get(); }
  const std::string& handler() const { return handler_; }
  bool has_argument() const { return has_argument_; }
  const value& argument() const { return argument_; }

  // Calls the handler; a missing target or a handler that cannot take the argument is logged.
  void invoke() const;
  // Whether this binding names class.handler (and, when given, that argument).
  bool names(const std::string& class_name, const std::string& handler) const;

 private:
  handle<component> target_;
  std::string handler_;
  value argument_;
  bool has_argument_ = false;
};

}  // namespace engine
