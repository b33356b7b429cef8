#include "engine/ui/binding.h"

#include <cassert>

#include "engine/core/app.h"

namespace engine {

void binding::invoke() const {
  if (handler_.empty()) return;
  auto* t = target_.get();
  auto& a = app::current();
  if (!t) {
    a.log().error("a control's handler " + handler_ + " has no live target");
    return;
  }
  const auto* info = a.classes().find(t->class_name());
  assert(info && "register every component class that a control binds to");
  auto m = info->methods.find(handler_);
  assert(m != info->methods.end() && "a control is bound to a handler its class does not register");
  try {
    if (has_argument_) {
      value args[] = {argument_};
      m->second.call(info->cast(t), args);
    } else {
      m->second.call(info->cast(t), {});
    }
  } catch (const invoke_error& e) {
    a.log().error(std::string(t->class_name()) + "." + handler_ + ": " + e.what());
  }
}

bool binding::names(const std::string& class_name, const std::string& handler) const {
  auto* t = target_.get();
  return t && handler_ == handler && class_name == t->class_name();
}

}  // namespace engine
