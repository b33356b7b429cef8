#pragma once

#include "engine/core/field_ref.h"

namespace engine {

struct vec2 {
  float x = 0, y = 0;
  void describe(field_list& f) {
    f.add("x", x);
    f.add("y", y);
  }
};

struct vec3 {
  float x = 0, y = 0, z = 0;
  void describe(field_list& f) {
    f.add("x", x);
    f.add("y", y);
    f.add("z", z);
  }
  bool operator==(const vec3&) const = default;
};

// An RGBA colour with float channels from 0 to 1.
struct color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr color white() { return {1, 1, 1, 1}; }
  static constexpr color black() { return {0, 0, 0, 1}; }
  static constexpr color red() { return {1, 0, 0, 1}; }
  static constexpr color green() { return {0, 1, 0, 1}; }
  static constexpr color clear() { return {0, 0, 0, 0}; }
  bool operator==(const color&) const = default;
  bool near(const color& o, float eps = 0.01f) const;
  void describe(field_list& f) {
    f.add("r", r);
    f.add("g", g);
    f.add("b", b);
    f.add("a", a);
  }
};

// Where a UI object sits inside its parent, in the scene's reference resolution: the anchors are
// fractions of the parent's rectangle, the offsets pixels from the anchored corners (y grows up).
struct layout_rect {
  vec2 anchor_min{0.5f, 0.5f};
  vec2 anchor_max{0.5f, 0.5f};
  vec2 offset_min{-50, -50};
  vec2 offset_max{50, 50};
  void describe(field_list& f) {
    f.add("anchor_min", anchor_min);
    f.add("anchor_max", anchor_max);
    f.add("offset_min", offset_min);
    f.add("offset_max", offset_max);
  }
  // Centred at (x, y) from the parent's centre, w by h pixels.
  static layout_rect centered(float x, float y, float w, float h) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {x - w / 2, y - h / 2}, {x + w / 2, y + h / 2}};
  }
  // Hanging from the parent's top edge: centred at x from the middle, its top y pixels down.
  static layout_rect from_top(float x, float y, float w, float h) {
    return {{0.5f, 1}, {0.5f, 1}, {x - w / 2, -y - h}, {x + w / 2, -y}};
  }
  // Fills the parent, less a margin on every side.
  static layout_rect fill(float margin = 0) {
    return {{0, 0}, {1, 1}, {margin, margin}, {-margin, -margin}};
  }
};

}  // namespace engine
