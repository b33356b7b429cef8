#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace engine {

// What a screen reader should make of an object beyond what it draws: a heading, a picture's
// subject, a name for a control that shows only a sign, a state a control keeps (pressed), the
// language of its words, or nothing at all. Objects without one are read as they are drawn:
// controls by the text on them, labels by their text, pictures not at all.
class accessible : public component {
 public:
  SC_COMPONENT(accessible)
  void describe(field_list& f) override;

  enum class role {
    as_drawn,  // a control or a text, as it shows
    heading,   // the heading of its screen or panel
    picture,   // a picture, read by its subject (`label`)
    hidden,    // decoration: not read, nor is anything below it
  };
  role kind = role::as_drawn;
  int heading_level = 2;  // 1 for the screen's title
  // The name read in place of the object's own text (a sign such as "II" says nothing).
  std::string label;
  // The name, worked out when it is read (a word of the interface's language now, a figure shown
  // beside a sign); wins over `label`. Given the object it is on, so that it holds nothing that
  // could outlive it.
  std::function<std::string(const game_object&)> name_of;
  // For a button that stays pressed (a switch, a pause): 1 pressed, 0 not; -1 for a plain button.
  std::function<int(const game_object&)> pressed_of;
  // For a control that can be pressed but does nothing now (a hint without the coins for it): a
  // reader says it is unavailable, as its look does.
  std::function<bool(const game_object&)> unavailable_of;
  // The language of the name and the text, as a tag ("en"), when it is not the interface's.
  std::string lang;
  // When the focus has nowhere to go on a screen, it goes to the first such control in reading
  // order (the first answer, the first level), else to the screen's first control.
  bool focus_first = false;

  // The name a reader says for the object, or "" when it has none of its own.
  std::string name() const;
  int pressed() const { return pressed_of ? pressed_of(object()) : -1; }
  bool unavailable() const { return unavailable_of && unavailable_of(object()); }
};

}  // namespace engine
