#pragma once

namespace scenario {
class step_kit;
class step_table;
}  // namespace scenario

// The check on what a player can press, on the screen as the device holds it: `expect
// controls-fit PX RATIO`, where every control a tap reaches is at least PX CSS pixels (device
// pixels over RATIO) in its smaller side, lies on the screen and overlaps no other, and every
// pressable control of the panel on top (or of the scene, with none open) is in reach.
class layout_checks {
 public:
  static void add(scenario::step_table& table, scenario::step_kit& kit);
};
