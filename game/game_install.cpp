#include "game/game_install.h"

#include "engine/core/app.h"
#include "game/quiz/game_scene.h"
#include "game/quiz/question_database.h"

void install_game(engine::app& a) {
  question_database::register_class(a);
  game_scene::register_scenes(a.world());
}
