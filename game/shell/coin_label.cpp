#include "game/shell/coin_label.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/rich_text_label.h"

void coin_label::show(engine::world& w, int coins) {
  if (auto* o = w.find_with_tag("coin_txt"))
    if (auto* l = o->get_component<engine::rich_text_label>())
      l->text = "<sprite=0>\n" + std::to_string(coins);
}
