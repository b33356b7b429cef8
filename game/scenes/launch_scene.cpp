#include "game/scenes/launch_scene.h"

#include "engine/app/app.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/ads_object.h"
#include "game/language/localization_script.h"
#include "game/language/ui_language.h"
#include "game/scenes/landscape_card.h"
#include "game/scenes/shell_object.h"
#include "game/shell/text_size.h"
#include "game/shell/theme.h"

void launch_scene::register_scene(engine::world& w) {
  w.register_scene(name, [](engine::scene& s) {
    // The splash is centred either way; the registration's panels have landscape cards.
    s.set_landscape_resolution(landscape_card::resolution);
    text_size::apply(s.world());
    ui_language::apply(s.world());
    shell_object::build(s);
    ads_object::build(s);
    engine::ui_builder ui(s);
    auto& splash = ui.panel("Splash", nullptr, engine::layout_rect::fill(), theme::night);
    // The game's name in the stored language.
    auto& title =
        ui.label("HEADING_TXT", &splash, engine::layout_rect::centered(0, 0, 1000, 320),
                 s.world().app().settings().get("game_name", "Southern Cross"), 84, theme::gold);
    title.bold = true;
    title.object().add_component<localization_script>();
  });
}
