#pragma once

#include <cassert>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/geometry.h"

namespace engine {

class scene;
class world;

// A named object of a scene: a tag, an active flag, a parent and ordered children, a layout
// rectangle and scale for the UI, and its components. The scene owns it; everything else refers to
// it by pointer for as long as the scene lives, or by handle across scenes.
class game_object {
 public:
  ~game_object();
  game_object(const game_object&) = delete;
  game_object& operator=(const game_object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  std::uint64_t id() const { return id_; }

  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  // Shows or hides the object; components below it that become active or inactive hear about it.
  void set_active(bool on);

  game_object* parent() const { return parent_; }
  const std::vector<game_object*>& children() const { return children_; }
  game_object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // Moves the object under `p` (or to the top when null), as the last child.
  void set_parent(game_object* p);

  // How the object stacks over the others. Objects on a raised layer are drawn, and take clicks,
  // above every object of a lower layer; within a layer the one shown last lies on top, whatever
  // the order in which the objects were made. Objects below a raised one stack with it.
  enum class stacking { normal, panel, system };
  stacking layer() const { return layer_; }
  void set_layer(stacking l);
  // Whether clicks pass through what the object and its children draw to what lies beneath, as
  // through a notice that only tells (it is drawn all the same).
  bool passes_clicks() const { return passes_clicks_; }
  void set_passes_clicks(bool on) { passes_clicks_ = on; }
  // When the object was last shown or raised, on the world's running count; orders a layer.
  std::uint64_t raised_at() const { return raised_at_; }

  layout_rect& layout() { return layout_; }
  const layout_rect& layout() const { return layout_; }
  // A second rectangle for a screen held sideways: used instead of `layout()` while the scene is
  // laid out for landscape (see `ui_layout::landscape`). Without one the object keeps its own
  // rectangle in both, which suits what fills its parent or hangs from a corner.
  const std::optional<layout_rect>& landscape_layout() const { return landscape_layout_; }
  void set_landscape_layout(const layout_rect& r) { landscape_layout_ = r; }
  // The rectangle the object is placed by in one orientation.
  const layout_rect& layout_for(bool landscape) const {
    return landscape && landscape_layout_ ? *landscape_layout_ : layout_;
  }
  vec3& scale() { return scale_; }
  const vec3& scale() const { return scale_; }

  template <class T, class... A>
  T& add_component(A&&... args) {
    auto c = std::unique_ptr<T>(new T(std::forward<A>(args)...));
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get_component() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  template <class T>
  T* get_component_in_children() const;
  const std::vector<std::unique_ptr<component>>& components() const { return components_; }

  scene& owner_scene() const { return *scene_; }
  engine::world& world() const;
  bool pending_destroy() const { return pending_destroy_; }

 private:
  friend class scene;
  friend class world;
  friend class component;
  game_object(scene& s, std::uint64_t id, std::string name);
  void attach(std::unique_ptr<component> c);
  void propagate_activation(bool now_active);

  scene* scene_;
  std::uint64_t id_;
  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool pending_destroy_ = false;
  stacking layer_ = stacking::normal;
  bool passes_clicks_ = false;
  std::uint64_t raised_at_ = 0;
  game_object* parent_ = nullptr;
  std::vector<game_object*> children_;
  layout_rect layout_ = layout_rect::fill();
  std::optional<layout_rect> landscape_layout_;
  vec3 scale_{1, 1, 1};
  std::vector<std::unique_ptr<component>> components_;
};

template <class T>
T* game_object::get_component_in_children() const {
  if (auto* t = get_component<T>()) return t;
  for (auto* c : children_)
    if (auto* t = c->get_component_in_children<T>()) return t;
  return nullptr;
}

}  // namespace engine
