#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

#include "engine/fwd.h"

// A label's stand-in text, until real content arrives: each time the label is shown while it still
// reads one of these words, it takes the word of the stored language; text that other code has
// written there stays as it is.
class stand_in_text : public engine::component {
 public:
  SC_COMPONENT(stand_in_text)
  void describe(engine::field_list& f) override { f.add("words", words); }
  static void register_class(engine::app& a);

  // The stand-in in each language, by language index.
  std::vector<std::string> words;

  void translate();
  // Puts the stand-in words of `key` (ui_words) on the label, which shows the English one.
  static void attach(engine::text_label& label, const std::string& key);

 protected:
  void on_enable() override { translate(); }
};
