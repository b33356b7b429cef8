#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

#include "engine/fwd.h"

// Makes a fixed label speak the stored language: it sets the label's text whenever it becomes
// active and when the player picks another language. The object named HEADING_TXT shows the
// game's name instead.
class localization_script : public engine::component {
 public:
  SC_COMPONENT(localization_script)
  void describe(engine::field_list& f) override { f.add("words", words); }
  static void register_class(engine::app& a);

  // The label's text in each language, by language index.
  std::vector<std::string> words;

  void translate();

 protected:
  void on_enable() override { translate(); }
};
