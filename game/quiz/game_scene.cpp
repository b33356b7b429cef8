#include "game/quiz/game_scene.h"

#include "engine/core/world.h"
#include "game/quiz/question_database.h"

void game_scene::register_scenes(engine::world& w) {
  w.register_scene("ANDROID_TABLET", [](engine::scene& s) { build(s, true); });
  w.register_scene("IOS_IPAD", [](engine::scene& s) { build(s, true); });
  w.register_scene("ANDROID_PHONE", [](engine::scene& s) { build(s, false); });
  w.register_scene("IOS_IPHONE", [](engine::scene& s) { build(s, false); });
}

void game_scene::build(engine::scene& s, bool tablet) {
  s.set_reference_resolution(tablet ? engine::vec2{1536, 2048} : engine::vec2{1080, 1920});
  auto& controller = s.create_object("GameController");
  controller.add_component<question_database>();
}
