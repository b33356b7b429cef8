#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

game_object::game_object(scene& s, std::uint64_t id, std::string name)
    : scene_(&s), id_(id), name_(std::move(name)) {}

game_object::~game_object() = default;

engine::world& game_object::world() const {
  return scene_->world();
}

bool game_object::active_in_hierarchy() const {
  for (auto* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void game_object::set_layer(stacking l) {
  layer_ = l;
  raised_at_ = world().next_raise();
}

void game_object::set_active(bool on) {
  // Showing a raised panel again, even one already shown, puts it on top of its layer.
  if (on && layer_ != stacking::normal) raised_at_ = world().next_raise();
  if (active_ == on) return;
  const bool was = active_in_hierarchy();
  active_ = on;
  const bool now = active_in_hierarchy();
  if (was != now && !scene_->building()) propagate_activation(now);
}

void game_object::propagate_activation(bool now) {
  // Pre-order: a panel hears before what it holds, as a player would see it appear. Children that
  // are hidden themselves neither were nor become active.
  world().object_activation_changed(*this, now);
  for (auto* c : std::vector<game_object*>(children_))
    if (c->active_) c->propagate_activation(now);
}

void game_object::set_parent(game_object* p) {
  SC_FAIL_IF(p && &p->owner_scene() != scene_,
             "a parent must be in the same scene: " + name_ + " stays under its parent");
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
}

void game_object::attach(std::unique_ptr<component> c) {
  c->object_ = this;
  component& ref = *c;
  components_.push_back(std::move(c));
  world().component_attached(ref);
}

}  // namespace engine
