#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/ui_layout.h"

namespace engine {

class app;

// One thing a screen reader finds on the screen.
struct reader_node {
  enum class role { heading, text, picture, button, toggle, list, entry, field };
  role kind = role::text;
  std::uint64_t id = 0;  // the object's (for a list's entry, the list's)
  int entry = -1;        // the entry of an open list
  std::string name;
  std::string value;      // a field's text, a list's chosen entry
  std::string lang;       // the language of the words when it is not the interface's
  int level = 0;          // a heading's
  int pressed = -1;       // a button that stays pressed, a toggle, a list's chosen entry: 1 or 0
  bool disabled = false;  // shown, but it cannot be pressed now
  bool dimmed = false;  // it can be pressed, but stands for a control that cannot (a locked level)
  bool expanded = false;  // a list that is open
  bool focused = false;
  bool typing = false;  // a field that takes typing
  int max_length = 0;   // the most characters a field takes; 0: any number
  ui_rect rect;         // where it lies, in the scene's reference units (y up)
};

// What a screen reader finds on the screen now.
struct reader_view {
  std::string lang;              // the interface's language
  bool modal = false;            // a panel covers the screen and only it is read
  std::string title;             // that panel's heading
  float root_w = 0, root_h = 0;  // the screen in reference units
  std::vector<reader_node> nodes;
};

// The screen as a screen reader should find it, in reading order: every control a tap could reach
// (named by its text, or by its `accessible` name, with its state and the focus), the controls
// shown that cannot be pressed now, the texts outside controls, the headings and the pictures
// that have a subject. When a panel covers the screen, only what lies on it is read, as only it
// can be pressed.
class ui_reader {
 public:
  static reader_view read(app& a);
  // A label's text as it is read: the inline sprite tags out, the line breaks as spaces.
  static std::string spoken(const std::string& text);
};

}  // namespace engine
