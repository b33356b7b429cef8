#include "game/language/localization_script.h"

#include "engine/app/app.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_label.h"
#include "game/language/ui_language.h"
#include "game/shell/sound_manager.h"

void localization_script::register_class(engine::app& a) {
  a.classes().add_component<localization_script>().method("translate",
                                                          &localization_script::translate);
}

void localization_script::translate() {
  const int language = ui_language::stored();
  auto& o = object();
  if (o.name() == "HEADING_TXT") {
    auto labels = o.get_components<engine::text_label>();
    for (auto* l : labels)
      if (!dynamic_cast<engine::rich_text_label*>(l)) {
        if (auto* s = sound_manager::shell()) l->text = s->get_name_translation(language);
        break;
      }
    return;
  }
  if (language < 0 || language >= static_cast<int>(words.size())) {
    app().log().error("localization_script on " + o.name() + " has no word for language " +
                      std::to_string(language));
    return;
  }
  const auto& word = words[static_cast<std::size_t>(language)];
  if (auto* rich = o.get_component<engine::rich_text_label>()) {
    rich->text = word;
  } else if (auto* plain = o.get_component<engine::text_label>()) {
    plain->text = word;
  }
}
