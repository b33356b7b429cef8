#pragma once

namespace scenario {
class step_kit;
class step_table;
}  // namespace scenario

// The checks on how the game's texts are drawn: `expect text-size REF N` (the size a label is drawn
// at, its font size times the player's text scale) and `expect text-fits MIN` (the screen drawn as
// the device shows it, where no text had to shrink below MIN of its size to fit its box, none runs
// out of its box or off the screen, and no two texts of one panel overlap).
class text_checks {
 public:
  static void add(scenario::step_table& table, scenario::step_kit& kit);
};
