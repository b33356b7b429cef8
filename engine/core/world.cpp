#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/class_registry.h"
#include "engine/core/game_clock.h"
#include "engine/core/logger.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

namespace {
const std::string kNoScene;
constexpr double kInvokeSlack = 1e-6;
}  // namespace

world::world(engine::app& owner, world_services services)
    : app_(owner),
      services_(services),
      persistent_(std::make_unique<scene>(*this, "DontDestroyOnLoad")) {}

world::~world() {
  if (active_) teardown(*active_);
  teardown(*persistent_);
}

void world::register_scene(const std::string& name, scene_builder builder) {
  builders_[name] = std::move(builder);
}

std::vector<std::string> world::scene_names() const {
  std::vector<std::string> out;
  for (auto& [n, b] : builders_) out.push_back(n);
  return out;
}

const std::string& world::active_scene_name() const {
  return active_ ? active_->name() : kNoScene;
}

bool world::load_scene(const std::string& name) {
  if (!has_scene(name)) {
    log().error("scene " + name + " does not exist; staying in " +
                (active_ ? active_->name() : std::string("no scene")));
    return false;
  }
  if (in_frame_) {
    // Loading now would destroy the component that asked while it still runs.
    pending_load_ = name;
    return true;
  }
  do_load(name);
  return true;
}

void world::teardown(scene& s) {
  for (auto& o : s.objects_) {
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      if (c->enable_sent_) {
        c->enable_sent_ = false;
        c->on_disable();
      }
    }
  }
  for (auto& o : s.objects_) {
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->awoken_) c->on_destroy();
      routines().stop_owner(c->id_);
      live_.erase(c->id_);
    }
  }
  std::erase_if(invokes_, [&](const invoke_entry& e) { return !live_.count(e.component); });
  std::erase_if(pending_destroy_, [&](game_object* o) { return &o->owner_scene() == &s; });
  s.objects_.clear();
}

void world::do_load(const std::string& requested) {
  const std::string name = requested;  // may be pending_load_ itself
  pending_load_.clear();
  if (active_) teardown(*active_);
  active_ = std::make_unique<scene>(*this, name);
  scene& s = *active_;
  s.building_ = true;
  builders_.at(name)(s);
  s.building_ = false;
  // Creation and activation, object by object in the order they were made; then the starts. The
  // list is taken first: an object kept across loads leaves the scene's list as it wakes.
  std::vector<game_object*> made;
  for (auto& o : s.objects_) made.push_back(o.get());
  for (auto* o : made) {
    if (!o->active_in_hierarchy() || o->pending_destroy_) continue;
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      if (o->pending_destroy_) break;
      wake(*o->components_[k]);
    }
  }
  run_starts();
  settle_outside_frame();
}

void world::wake(component& c) {
  if (c.destroyed_ || c.object_->pending_destroy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  if (c.enabled_ && !c.enable_sent_ && !c.destroyed_ && c.object_->active_in_hierarchy() &&
      !c.object_->pending_destroy_) {
    c.enable_sent_ = true;
    c.on_enable();
    if (!c.started_) pending_starts_.push_back(c.id_);
  }
}

void world::component_attached(component& c) {
  c.id_ = next_component_id_++;
  live_[c.id_] = &c;
  if (!c.object_->owner_scene().building() && c.object_->active_in_hierarchy()) wake(c);
}

void world::object_activation_changed(game_object& o, bool now_active) {
  ++changes_;
  for (std::size_t k = 0; k < o.components_.size(); ++k) {
    auto& c = *o.components_[k];
    if (c.destroyed_) continue;
    if (now_active) {
      wake(c);
    } else if (c.enable_sent_) {
      c.enable_sent_ = false;
      c.on_disable();
    }
  }
}

void world::component_enabled_changed(component& c) {
  if (c.destroyed_ || c.object_->owner_scene().building() || !c.object_->active_in_hierarchy())
    return;
  if (c.enabled_) {
    wake(c);
  } else if (c.enable_sent_) {
    c.enable_sent_ = false;
    c.on_disable();
  }
}

void world::run_starts() {
  // Starts may create objects whose starts run in this same pass.
  for (std::size_t i = 0; i < pending_starts_.size(); ++i) {
    auto it = live_.find(pending_starts_[i]);
    if (it == live_.end()) continue;
    component& c = *it->second;
    if (c.started_ || !c.is_active_and_enabled()) continue;
    c.started_ = true;
    c.start();
  }
  pending_starts_.clear();
}

void world::keep_across_loads(game_object& obj) {
  game_object* root = &obj;
  while (root->parent_) root = root->parent_;
  scene& from = root->owner_scene();
  if (&from == persistent_.get()) return;
  // Move the whole tree, keeping the objects' order.
  std::vector<game_object*> tree;
  std::vector<game_object*> stack{root};
  while (!stack.empty()) {
    auto* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    for (auto* c : o->children_) stack.push_back(c);
  }
  for (auto it = from.objects_.begin(); it != from.objects_.end();) {
    if (std::find(tree.begin(), tree.end(), it->get()) != tree.end()) {
      (*it)->scene_ = persistent_.get();
      persistent_->objects_.push_back(std::move(*it));
      it = from.objects_.erase(it);
    } else {
      ++it;
    }
  }
}

void world::bring_to_front(game_object& root) {
  SC_FAIL_IF(root.parent_,
             "only a top-level object can be brought to the front, not " + root.name_);
  auto& objs = root.scene_->objects_;
  auto it = std::find_if(objs.begin(), objs.end(), [&](auto& p) { return p.get() == &root; });
  if (it != objs.end()) std::rotate(it, it + 1, objs.end());
  if (root.layer_ != game_object::stacking::normal) root.raised_at_ = next_raise();
}

void world::destroy(game_object& obj) {
  if (obj.pending_destroy_) return;
  ++changes_;
  std::vector<game_object*> stack{&obj};
  while (!stack.empty()) {
    auto* o = stack.back();
    stack.pop_back();
    o->pending_destroy_ = true;
    for (auto* c : o->children_) stack.push_back(c);
  }
  pending_destroy_.push_back(&obj);
  for (auto& c : obj.components_) routines().stop_owner(c->id_);
}

void world::destroy_now(game_object& o) {
  for (auto* c : std::vector<game_object*>(o.children_)) destroy_now(*c);
  for (auto& c : o.components_) {
    if (c->destroyed_) continue;
    if (c->enable_sent_) {
      c->enable_sent_ = false;
      c->on_disable();
    }
    c->destroyed_ = true;
    if (c->awoken_) c->on_destroy();
    routines().stop_owner(c->id_);
    live_.erase(c->id_);
  }
  std::erase_if(invokes_, [&](const invoke_entry& e) { return !live_.count(e.component); });
  o.set_parent(nullptr);
  auto& objs = o.scene_->objects_;
  objs.erase(std::remove_if(objs.begin(), objs.end(), [&](auto& p) { return p.get() == &o; }),
             objs.end());
}

void world::flush_destroyed() {
  while (!pending_destroy_.empty()) {
    auto batch = std::move(pending_destroy_);
    pending_destroy_.clear();
    for (auto* o : batch) {
      // Already gone with an ancestor of the batch?
      bool alive = false;
      for (scene* s : {active_.get(), persistent_.get()})
        if (s)
          for (auto& p : s->objects_)
            if (p.get() == o) alive = true;
      if (alive) destroy_now(*o);
    }
  }
}

void world::settle_outside_frame() {
  run_starts();
  flush_destroyed();
  if (!pending_load_.empty()) do_load(pending_load_);
}

game_object* world::find_by_name(const std::string& name, bool include_inactive) const {
  return find_first([&](const game_object& o) { return o.name() == name; }, include_inactive);
}

game_object* world::find_with_tag(const std::string& tag, bool include_inactive) const {
  return find_first([&](const game_object& o) { return o.tag() == tag; }, include_inactive);
}

std::vector<game_object*> world::all_objects() const {
  std::vector<game_object*> out;
  each_object(
      [&](game_object& o) {
        out.push_back(&o);
        return false;
      },
      true);
  return out;
}

component* world::find_live(std::uint64_t id) const {
  auto it = live_.find(id);
  return it == live_.end() || it->second->destroyed_ ? nullptr : it->second;
}

void world::schedule_invoke(component& c, const std::string& method, double seconds) {
  invokes_.push_back({c.id_, method, clock().game_time() + seconds, next_invoke_seq_++});
}

void world::cancel_invoke(component& c, const std::string& method) {
  std::erase_if(invokes_,
                [&](const invoke_entry& e) { return e.component == c.id_ && e.method == method; });
}

void world::run_invokes() {
  const double now = clock().game_time();
  std::vector<invoke_entry> due;
  for (auto& e : invokes_)
    if (e.due - kInvokeSlack <= now) due.push_back(e);
  if (due.empty()) return;
  std::erase_if(invokes_, [&](const invoke_entry& e) { return e.due - kInvokeSlack <= now; });
  std::sort(due.begin(), due.end(),
            [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& e : due) {
    auto* c = find_live(e.component);
    if (!c || c->object().pending_destroy()) continue;
    const auto* info = classes().find(c->class_name());
    const method_info* m = nullptr;
    if (info)
      if (auto it = info->methods.find(e.method); it != info->methods.end()) m = &it->second;
    if (!m || m->arity != 0) {
      log().error(std::string("scheduled call ") + c->class_name() + "." + e.method +
                  " names no registered handler without arguments; nothing happens");
      continue;
    }
    try {
      m->call(info->cast(c), {});
    } catch (const invoke_error& ex) {
      log().error(std::string(c->class_name()) + "." + e.method + ": " + ex.what());
    }
  }
}

void world::run_updates() {
  std::vector<component*> updating;
  each_object(
      [&](game_object& o) {
        for (auto& c : o.components_)
          if (c->wants_update() && c->is_active_and_enabled() && c->started_)
            updating.push_back(c.get());
        return false;
      },
      false);
  for (auto* c : updating) {
    if (c->is_active_and_enabled()) c->update();
  }
}

void world::end_frame() {
  in_frame_ = false;
  flush_destroyed();
  if (!pending_load_.empty()) do_load(pending_load_);
}

}  // namespace engine
