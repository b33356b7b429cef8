#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/service_context.h"

namespace engine {

class app;
class logger;
class game_clock;
class routine_scheduler;
class class_registry;

// What the world itself works with: its owner hands them over, so the world needs nothing above
// the core.
struct world_services {
  logger& log;
  game_clock& clock;
  routine_scheduler& routines;
  class_registry& classes;
};

// Code that builds one scene's objects, fields and bindings.
using scene_builder = std::function<void(scene&)>;

// A reference to a component that may be destroyed: it resolves to null once its target is gone.
template <class T>
class handle {
 public:
  handle() = default;
  handle(T* c);
  T* get() const;
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  // The world the target lived in, also once it has gone (null for an empty handle).
  world* owner_world() const { return world_; }

 private:
  world* world_ = nullptr;
  std::uint64_t id_ = 0;
};

// The loaded scenes: the active one and the objects kept across loads; the registry of scene
// builders; lifecycle dispatch; deferred destruction; and the frame's fixed order of work.
class world {
 public:
  // `owner` is only handed on to components (component::app()); the world itself uses `services`.
  world(engine::app& owner, world_services services);
  ~world();

  engine::app& app() const { return app_; }
  logger& log() const { return services_.log; }
  game_clock& clock() const { return services_.clock; }
  routine_scheduler& routines() const { return services_.routines; }
  class_registry& classes() const { return services_.classes; }
  // Everything else the owner offers components, found by type.
  service_context& services() { return context_; }
  const service_context& services() const { return context_; }

  void register_scene(const std::string& name, scene_builder builder);
  bool has_scene(const std::string& name) const { return builders_.count(name) > 0; }
  std::vector<std::string> scene_names() const;

  // Replaces the active scene's objects with a freshly built scene; objects kept across loads stay.
  // Called during a frame, the load happens at the end of that frame. False for an unknown name.
  bool load_scene(const std::string& name);
  const std::string& active_scene_name() const;
  scene* active_scene() const { return active_.get(); }
  scene& persistent_scene() const { return *persistent_; }

  // Marks the object (with everything below its root) to survive scene loads.
  void keep_across_loads(game_object& obj);
  // Moves a top-level object after all others of its scene, so it is drawn over them; a raised
  // object also goes on top of its layer.
  void bring_to_front(game_object& root);
  // The next mark of the running count that orders raised objects.
  std::uint64_t next_raise() {
    ++changes_;
    return ++raise_count_;
  }
  // A count that moves whenever what is shown may have changed: an object made, shown, hidden,
  // raised or destroyed, a scene loaded (a button turned pressable or not does not move it). Who
  // looks at the screen every frame looks again only when it moved.
  std::uint64_t changes() const { return changes_ + next_object_id_; }
  // How much larger than its font size every text is drawn (a player's text-size choice); 1 as
  // laid out.
  float text_scale() const { return text_scale_; }
  void set_text_scale(float k) { text_scale_ = k > 0 ? k : 1; }
  // The language the interface speaks now, as a tag ("en", "de"): what a screen reader reads its
  // words in.
  const std::string& language() const { return language_; }
  void set_language(std::string tag) { language_ = std::move(tag); }
  // Destroys the object and everything below it at the end of the frame.
  void destroy(game_object& obj);

  // Lookup in the loaded scenes: the active scene first, then the kept objects.
  game_object* find_by_name(const std::string& name, bool include_inactive = true) const;
  game_object* find_with_tag(const std::string& tag, bool include_inactive = false) const;
  template <class T>
  T* find_component(bool include_inactive = false) const;
  // A component T among the kept objects; `kept_service` makes one on an object of its own when
  // there is none (local services that live as long as the app).
  template <class T>
  T* find_kept() const {
    for (auto& o : persistent_->objects())
      if (auto* c = o->get_component<T>(); c && !o->pending_destroy()) return c;
    return nullptr;
  }
  template <class T>
  T& kept_service(const std::string& object_name, bool& made) {
    made = false;
    if (auto* c = find_kept<T>()) return *c;
    made = true;
    return persistent_->create_object(object_name).add_component<T>();
  }
  template <class T>
  std::vector<T*> find_components(bool include_inactive = false) const;
  // Every live object in search order.
  std::vector<game_object*> all_objects() const;
  component* find_live(std::uint64_t component_id) const;

  // The world's parts of a frame, in the order engine::app::run_frame calls them.
  void begin_frame() { in_frame_ = true; }
  // Starts of components that have not started yet (a start may add more; they start too).
  void run_starts();
  // update() of every started, active component that wants it.
  void run_updates();
  // Calls scheduled by name that are due on the game clock.
  void run_invokes();
  // Destroys what was marked during the frame, then does a load asked for during it.
  void end_frame();
  bool in_frame() const { return in_frame_; }
  // Runs what is due outside a frame (starts of new objects, destruction), after a direct step.
  void settle_outside_frame();

  // Called by game_object and component.
  std::uint64_t next_object_id() { return next_object_id_++; }
  void component_attached(component& c);
  void object_activation_changed(game_object& o, bool now_active);
  void component_enabled_changed(component& c);
  void schedule_invoke(component& c, const std::string& method, double seconds);
  void cancel_invoke(component& c, const std::string& method);
  std::size_t pending_invokes() const { return invokes_.size(); }

 private:
  void do_load(const std::string& requested);
  void wake(component& c);
  void flush_destroyed();
  void destroy_now(game_object& o);
  void teardown(scene& s);
  template <class F>
  void each_object(F f, bool include_inactive) const;
  template <class P>
  game_object* find_first(P matches, bool include_inactive) const {
    game_object* found = nullptr;
    each_object(
        [&](game_object& o) {
          if (matches(o)) found = &o;
          return found != nullptr;
        },
        include_inactive);
    return found;
  }

  engine::app& app_;
  world_services services_;
  service_context context_;
  std::unique_ptr<scene> active_;
  std::unique_ptr<scene> persistent_;
  std::map<std::string, scene_builder> builders_;
  std::unordered_map<std::uint64_t, component*> live_;
  std::vector<std::uint64_t> pending_starts_;
  std::uint64_t raise_count_ = 0;
  std::uint64_t changes_ = 0;
  float text_scale_ = 1;
  std::string language_ = "en";
  std::vector<game_object*> pending_destroy_;
  std::string pending_load_;
  struct invoke_entry {
    std::uint64_t component;
    std::string method;
    double due;
    std::uint64_t seq;
  };
  std::vector<invoke_entry> invokes_;
  std::uint64_t next_object_id_ = 1, next_component_id_ = 1, next_invoke_seq_ = 1;
  bool in_frame_ = false;
};

template <class T>
T* component::service() const {
  return object().world().services().find<T>();
}

template <class T>
handle<T>::handle(T* c) {
  if (c) {
    world_ = &c->object().world();
    id_ = c->id();
  }
}
template <class T>
T* handle<T>::get() const {
  return world_ ? dynamic_cast<T*>(world_->find_live(id_)) : nullptr;
}

template <class F>
void world::each_object(F f, bool include_inactive) const {
  for (scene* s : {active_.get(), persistent_.get()}) {
    if (!s) continue;
    for (auto& o : s->objects())
      if (!o->pending_destroy() && (include_inactive || o->active_in_hierarchy()))
        if (f(*o)) return;
  }
}

template <class T>
T* world::find_component(bool include_inactive) const {
  T* found = nullptr;
  each_object(
      [&](game_object& o) {
        found = o.get_component<T>();
        return found != nullptr;
      },
      include_inactive);
  return found;
}

template <class T>
std::vector<T*> world::find_components(bool include_inactive) const {
  std::vector<T*> out;
  each_object(
      [&](game_object& o) {
        for (auto* c : o.get_components<T>()) out.push_back(c);
        return false;
      },
      include_inactive);
  return out;
}

}  // namespace engine
