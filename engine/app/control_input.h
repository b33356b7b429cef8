#pragma once

#include <string>

namespace engine {

class app;
class game_object;
class input_field;

// What a player's tap, key or typing does to the controls on the screen, the same in every front
// end: the desktop window and the browser page hand their events here, and the scenario runner its
// `key` step. A front end only finds what a tap hits (its renderer's hit test) and names the keys:
// "Tab", "Shift+Tab", "Up", "Down", "Left", "Right", "Return", "Space", "Escape", "Backspace",
// "F1", "?", "LeftShift", "A" to "Z", "0" to "9".
class control_input {
 public:
  // A tap or a click that reached `control` (null: nothing pressable there): an open list
  // closes, typing stops, the focus moves there without its ring, and the control acts (a button
  // is pressed, a field takes typing, a toggle flips, a dropdown opens its list).
  static void tap(app& a, game_object* control);
  // A tap on entry `entry` of the open list of the dropdown on `list`.
  static void tap_entry(app& a, game_object& list, int entry);
  // A key as it goes down (not its repeats). While a field takes typing, the keys that type belong
  // to it (their text comes by `type`): Backspace rubs out, Return presses the form's button (the
  // first button after the field in reading order), Tab and Shift+Tab move on, Escape stops the
  // typing and goes on to the game. Otherwise Tab, Shift+Tab and the arrows move the focus, and
  // Return and Space press the focused control; every other key, and one the focus has no use for,
  // goes to the game (engine::input_state) for the next frame. Any key shows the focus ring. True
  // when the key was used, which a page then keeps from the browser.
  static bool key(app& a, const std::string& name);
  // Typing, added to the field that takes it.
  static void type(app& a, const std::string& utf8);
  // The whole text of the field that takes typing, as the page's own text box holds it.
  static void replace_text(app& a, const std::string& utf8);
  // The field stops taking typing (the phone's keyboard went away); the focus stays on it.
  static void stop_typing(app& a);
  // The field that takes typing now, or null.
  static input_field* typing(app& a);
  // A press on the control with that object id, or on entry `entry` of its open list, from a
  // page's reader (a screen reader's double tap, a click on the page's button for it): as Enter
  // with the focus on it, and only when a tap could reach it. False when it is out of reach.
  static bool press(app& a, std::uint64_t control, int entry = -1);
  // The focus moved to that control from the page (a screen reader's cursor, a click); shows the
  // ring. False when it is out of reach.
  static bool focus(app& a, std::uint64_t control, int entry = -1);

 private:
  static void submit(app& a, input_field& field);
};

}  // namespace engine
