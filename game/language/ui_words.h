#pragma once

#include <array>
#include <string>

#include "engine/fwd.h"

// The fixed words of the interface in the six languages (English, Spanish, German, French,
// Portuguese, Turkish), by key. Scene builders hang them on labels through localization_script.
class ui_words {
 public:
  using six = std::array<const char*, 6>;
  // The words of `key`; a key that is not in the table logs its mistake and shows "?".
  static const six& of(const std::string& key);
  // The word of `key` in the stored language, for texts that code composes.
  static std::string in_language(const std::string& key);
  // The text with every `mark` ("{n}") in it replaced by `value`.
  static std::string fill(std::string text, const std::string& mark, const std::string& value);
  // Gives the object the name a screen reader says for it (a sign such as "II" says nothing): the
  // word of `key` in the language of the moment.
  static engine::accessible& speak(engine::game_object& o, const std::string& key);
  // Puts a localization_script with the words of `key` on the label's object; the label shows the
  // English word until it is first translated.
  static void localize(engine::text_label& label, const std::string& key);
};
