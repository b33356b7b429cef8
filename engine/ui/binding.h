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
  // A binding is checked when it is made: a class that is not registered, a handler it does not
  // have or one that takes another number of arguments is reported to the class registry.
  binding(component& target, std::string handler);
  binding(component& target, std::string handler, value argument);

  bool empty() const { return handler_.empty(); }
  component* target() const { return target_.get(); }
  const std::string& handler() const { return handler_; }
  bool has_argument() const { return has_argument_; }
  const value& argument() const { return argument_; }

  // Calls the handler; a missing target, an unknown handler or one that cannot take the argument
  // is logged and nothing happens.
  void invoke() const;
  // Whether the target lives and its class has the handler.
  bool resolves() const;
  // Whether this binding names class.handler (and, when given, that argument).
  bool names(const std::string& class_name, const std::string& handler) const;

 private:
  handle<component> target_;
  std::string handler_;
  value argument_;
  bool has_argument_ = false;

  void check() const;
};

}  // namespace engine
