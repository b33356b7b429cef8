#pragma once

#include <cstdint>
#include <string>

#include "engine/core/field_ref.h"
#include "engine/core/routine.h"

// Names a component class, once: SC_COMPONENT(countdown) at the top of the class body gives
// it the name by which the class registry, bindings, calls by name and the scenario runner know
// it (`type_name()`), and the class_name() that reports it. Leaves the class body public.
#define SC_COMPONENT(T)                      \
 public:                                     \
  static constexpr const char* type_name() { \
    return #T;                               \
  }                                          \
  const char* class_name() const override {  \
    return type_name();                      \
  }

namespace engine {

class app;
class game_object;

// Base of everything attached to a game object. The hooks run on the main thread in a fixed order:
// awake once (when the object is first active), on_enable each time it becomes active, start once
// before its first update, update every frame, on_disable, and on_destroy at the end of the frame
// in which it was destroyed.
class component {
 public:
  virtual ~component();
  component(const component&) = delete;
  component& operator=(const component&) = delete;

  // The name by which bindings, scheduled calls and scenarios reach this class.
  virtual const char* class_name() const = 0;
  // Every field, public or private, by name, in declaration order.
  virtual void describe(field_list&) {}

  game_object& object() const { return *object_; }
  std::uint64_t id() const { return id_; }
  engine::app& app() const;
  // A service the app offers by type (engine/core/service_context.h); null when it offers none.
  // Defined in world.h.
  template <class T>
  T* service() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled, on an object that is active with all its ancestors, and not being destroyed.
  bool is_active_and_enabled() const;

  // Starts a timed routine owned by this component; it runs at once up to its first wait.
  void start_routine(routine r);
  // Stops every routine of this component; a stopped routine never resumes.
  void stop_all_routines();
  // Calls the public handler `method` (a registered no-argument method) after `seconds` of game
  // time.
  void invoke(const std::string& method, double seconds);
  void cancel_invoke(const std::string& method);

 protected:
  component() = default;

  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  // Whether update() does anything; components that return false are not visited every frame.
  virtual bool wants_update() const { return false; }

 private:
  friend class game_object;
  friend class world;
  game_object* object_ = nullptr;
  std::uint64_t id_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_sent_ = false;  // on_enable delivered and on_disable not yet
  bool destroyed_ = false;
};

}  // namespace engine
