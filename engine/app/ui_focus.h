#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class app;
class game_object;

// The keyboard's focus: the one control of the screen that Enter and Space press. It moves among
// the controls a tap could reach (the hit rule of ui_layout: never one under a panel or an ad), in
// reading order; Tab and Shift+Tab step through them, arrows move to the nearest one that way. A
// panel that opens takes the focus to its first control and gives it back, when it closes, to the
// control that had it. Focus on an input field is typing into it. The ring that shows the focus is
// drawn once a key is pressed, until the next tap.
class ui_focus {
 public:
  explicit ui_focus(app& a) : app_(a) {}

  enum class direction { up, down, left, right };

  // The ring: a light band round the control and a dark one round that, so that one of them
  // stands out from any background by more than 4.5:1 (white and near black).
  static constexpr color ring_inner{1, 1, 1, 1};
  static constexpr color ring_outer{0.03f, 0.04f, 0.10f, 1};
  // Each band's width in the scene's reference units, and the gap between control and ring.
  static constexpr float ring_band = 8, ring_gap = 4;

  // The controls the focus moves among now, in reading order.
  std::vector<placed_object> in_reach() const;
  // The focused control when it is in reach, else null; of a draw list already made.
  game_object* focused() const;
  game_object* focused_in(const std::vector<placed_object>& draw_list) const;
  // The entry of the focused dropdown's open list that the focus is on, or -1.
  int focused_entry() const { return entry_; }

  // Puts the focus on a control in reach (a field starts taking typing); false, and nothing
  // changes, for one out of reach.
  bool set(game_object& control);
  // Tab (+1) and Shift+Tab (-1): the next or the previous control in reading order, round the end.
  bool step(int by);
  // An arrow: the nearest control that way; left and right go on along the reading order past the
  // end of a row. In an open list, up and down move between its entries.
  bool move(direction d);
  // Enter or Space: presses the focused control as a tap would, but an input field starts taking
  // typing and a dropdown opens its list with the focus on the chosen entry (which a second press
  // takes). False when nothing is focused.
  bool press();
  // The focus on entry `entry` of the focused dropdown's open list.
  void open_at(int entry);
  // Escape in an open list closes it, the focus back on the list; false when no list is open.
  bool close_list();

  bool ring_shown() const { return ring_; }
  void show_ring(bool on) { ring_ = on; }

  // After each frame: a panel that opened takes the focus to its first control, one that closed
  // gives it back to the control that had it, and a focus left out of reach (its screen gone)
  // goes to the first control marked `focus_first` in reading order, else the first there is.
  void follow_screen();
  // The same after each frame, when what is shown may have changed (world::changes) or the view
  // did: a still screen costs nothing.
  void follow_changes();

 private:
  // Focuses `o` (null: nothing): the fields' typing follows.
  void place(game_object* o);
  game_object* first_of(const std::vector<placed_object>& reach, const game_object* panel) const;

  app& app_;
  std::uint64_t focused_ = 0;
  int entry_ = -1;
  bool ring_ = false;
  struct opened {
    std::uint64_t panel;   // the raised object whose controls took the focus
    std::uint64_t before;  // the control focused before it opened
  };
  std::vector<opened> panels_;
  std::uint64_t seen_changes_ = 0;
  vec2 seen_view_{0, 0};
};

}  // namespace engine
