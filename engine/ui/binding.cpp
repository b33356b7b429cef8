#include "engine/ui/binding.h"

#include "engine/core/class_registry.h"
#include "engine/core/logger.h"
#include "engine/core/world.h"

namespace engine {

binding::binding(component& target, std::string handler)
    : target_(&target), handler_(std::move(handler)) {
  check();
}

binding::binding(component& target, std::string handler, value argument)
    : target_(&target),
      handler_(std::move(handler)),
      argument_(std::move(argument)),
      has_argument_(true) {
  check();
}

void binding::check() const {
  auto* t = target_.get();
  if (!t || handler_.empty()) return;
  auto& classes = t->object().world().classes();
  const std::string cls = t->class_name();
  const auto* info = classes.find(cls);
  if (!info) {
    classes.report("a control is bound to " + cls + "." + handler_ + ", but " + cls +
                   " is not registered: call its register_class when the game installs");
    return;
  }
  auto m = info->methods.find(handler_);
  if (m == info->methods.end()) {
    classes.report("a control is bound to " + cls + "." + handler_ + ", which " + cls +
                   " does not register: check the name, or add .method(\"" + handler_ +
                   "\", ...) to its register_class");
    return;
  }
  const std::size_t given = has_argument_ ? 1 : 0;
  if (m->second.arity != given)
    classes.report("a control is bound to " + cls + "." + handler_ + " with " +
                   std::to_string(given) + " argument(s), but it takes " +
                   std::to_string(m->second.arity));
}

bool binding::resolves() const {
  auto* t = target_.get();
  if (!t) return false;
  const auto* info = t->object().world().classes().find(t->class_name());
  return info && info->methods.count(handler_) > 0;
}

void binding::invoke() const {
  if (handler_.empty()) return;
  auto* t = target_.get();
  if (!t) {
    // The target's world still knows where to say so, though the target has gone.
    if (auto* w = target_.owner_world())
      w->log().error("a control's handler " + handler_ + " has no live target");
    return;
  }
  auto& w = t->object().world();
  const auto* info = w.classes().find(t->class_name());
  const method_info* m = nullptr;
  if (info)
    if (auto it = info->methods.find(handler_); it != info->methods.end()) m = &it->second;
  if (!m) {
    w.log().error(std::string("a control calls ") + t->class_name() + "." + handler_ +
                  ", which is not registered; nothing happens");
    return;
  }
  try {
    if (has_argument_) {
      value args[] = {argument_};
      m->call(info->cast(t), args);
    } else {
      m->call(info->cast(t), {});
    }
  } catch (const invoke_error& e) {
    w.log().error(std::string(t->class_name()) + "." + handler_ + ": " + e.what());
  }
}

bool binding::names(const std::string& class_name, const std::string& handler) const {
  auto* t = target_.get();
  return t && handler_ == handler && class_name == t->class_name();
}

}  // namespace engine
