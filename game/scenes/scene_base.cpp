#include "game/scenes/scene_base.h"

#include "engine/app/ui_reader.h"
#include "engine/core/world.h"
#include "engine/ui/accessible.h"
#include "engine/ui/rich_text_label.h"
#include "game/ads/ads_object.h"
#include "game/language/ui_language.h"
#include "game/language/ui_words.h"
#include "game/scenes/landscape_card.h"
#include "game/scenes/shell_object.h"
#include "game/shell/text_size.h"

void scene_base::begin(engine::scene& s, engine::vec2 reference_resolution) {
  s.set_reference_resolution(reference_resolution);
  s.set_landscape_resolution(landscape_card::resolution);
  text_size::apply(s.world());
  ui_language::apply(s.world());
  shell_object::build(s);
  ads_object::build(s);
}

void scene_base::register_variants(engine::world& w, const std::array<const char*, 4>& names,
                                   void (*build)(engine::scene&, bool tablet)) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool tablet = i < 2;
    w.register_scene(names[i], [build, tablet](engine::scene& s) { build(s, tablet); });
  }
}

void scene_base::speak_coins(engine::rich_text_label& coins) {
  coins.object().add_component<engine::accessible>().name_of = [](const engine::game_object& o) {
    auto* l = o.get_component<engine::text_label>();
    return ui_words::fill(ui_words::in_language("coins_n"), "{n}",
                          l ? engine::ui_reader::spoken(l->text) : "");
  };
}
