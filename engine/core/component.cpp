#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace engine {

component::~component() = default;

engine::app& component::app() const {
  return object_->world().app();
}

void component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  object_->world().component_enabled_changed(*this);
}

bool component::is_active_and_enabled() const {
  return enabled_ && !destroyed_ && !object_->pending_destroy() && object_->active_in_hierarchy();
}

void component::start_routine(routine r) {
  if (destroyed_ || object_->pending_destroy()) return;
  object_->world().routines().start(id_, class_name(), std::move(r));
}

void component::stop_all_routines() {
  object_->world().routines().stop_owner(id_);
}

void component::invoke(const std::string& method, double seconds) {
  object_->world().schedule_invoke(*this, method, seconds);
}

void component::cancel_invoke(const std::string& method) {
  object_->world().cancel_invoke(*this, method);
}

}  // namespace engine
