#include "game/language/stand_in_text.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/ui/text_label.h"
#include "game/language/ui_language.h"
#include "game/language/ui_words.h"

void stand_in_text::register_class(engine::app& a) {
  a.classes().add_component<stand_in_text>().method("translate", &stand_in_text::translate);
}

void stand_in_text::attach(engine::text_label& label, const std::string& key) {
  auto& words = ui_words::of(key);
  label.text = words[0];
  auto& s = label.object().add_component<stand_in_text>();
  s.words.assign(words.begin(), words.end());
}

void stand_in_text::translate() {
  auto* label = object().get_component<engine::text_label>();
  if (!label || std::find(words.begin(), words.end(), label->text) == words.end()) return;
  const int language = ui_language::stored();
  if (language < 0 || language >= static_cast<int>(words.size())) {
    app().log().error("stand_in_text on " + object().name() + " has no word for language " +
                      std::to_string(language));
    return;
  }
  label->text = words[static_cast<std::size_t>(language)];
}
