#include "game/scenes/scene_base.h"

#include "engine/core/world.h"
#include "game/ads/ads_object.h"
#include "game/scenes/shell_object.h"
#include "game/shell/text_size.h"

void scene_base::begin(engine::scene& s, engine::vec2 reference_resolution) {
  s.set_reference_resolution(reference_resolution);
  text_size::apply(s.world());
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
