#pragma once

#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class game_object;
class world;

// A rectangle in the scene's reference units, y growing up.
struct ui_rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
  bool contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// One shown object where it is drawn, and whether it stops a click (it draws a picture, a text or
// a control there).
struct placed_object {
  game_object* object = nullptr;
  ui_rect rect;
  bool stops_clicks = false;
};

// Where every shown object lies on the screen and the order in which the objects are drawn, back
// to front: the scenes' trees in order, then the raised panels by layer and by when they were
// shown. It is also the one hit rule that clicks, touches and keys share: a point reaches the
// control under the topmost picture or text there, and nothing when that picture or text belongs
// to no control (a panel's backdrop covers what lies beneath it).
class ui_layout {
 public:
  // The root rectangle's size, in reference units, for a screen of w x h pixels: the active
  // scene's reference resolution fitted into the screen, or its landscape one when the screen is
  // wider than tall and the scene has one. Asked afresh at every frame, so that a turn of the
  // screen re-lays everything out at once, with nothing rebuilt.
  static vec2 root_size(const world& w, float screen_w, float screen_h);
  // Whether the loaded scenes are laid out for landscape in a root of that size: the active scene
  // has a landscape layout and the root is wider than tall.
  static bool landscape(const world& w, vec2 root);
  // Where `o` lies inside its parent's rectangle, by its landscape rectangle when `landscape`.
  static ui_rect place(const ui_rect& parent, const game_object& o, bool landscape = false);
  // Every shown object of the loaded scenes, back to front.
  static std::vector<placed_object> draw_list(const world& w, vec2 root);
  // The control (button, input field, toggle or dropdown) that a click at (x, y) reaches, in
  // reference units; null when something that is not pressable covers the point.
  static game_object* control_at(const std::vector<placed_object>& list, float x, float y);
  // Whether a click at the middle of `control` reaches it on the screen as it stands now: shown,
  // pressable and not covered.
  static bool reachable(const world& w, const game_object& control, float screen_w, float screen_h);
  // Whether the object is a control: a button, an input field, a toggle or a dropdown.
  static bool is_control(const game_object& o);
  // The controls of the list that a click at their middle reaches, in reading order: what a tap
  // could press, and so what the keyboard's focus moves among.
  static std::vector<placed_object> controls_in_reach(const std::vector<placed_object>& list);
  // Puts objects in reading order: rows from the top of the screen down, left to right within a
  // row. An object joins the row of the one above it when its middle lies within that one's
  // height, so that a row of unequal controls (a switch beside a counter) reads as one.
  static void reading_order(std::vector<placed_object>& items);
};

}  // namespace engine
