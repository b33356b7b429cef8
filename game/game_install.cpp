#include "game/game_install.h"

#include "engine/app/app.h"
#include "game/ads/admob_ads_manager.h"
#include "game/home/google_translate.h"
#include "game/home/home_script.h"
#include "game/language/localization_script.h"
#include "game/language/save_notice.h"
#include "game/language/stand_in_text.h"
#include "game/language/unopened_notice.h"
#include "game/online/leaderboard_class.h"
#include "game/online/question_report.h"
#include "game/quiz/game_controller.h"
#include "game/quiz/question_database.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/keyboard_shortcuts.h"
#include "game/scenes/launch_scene.h"
#include "game/shell/notice_toast.h"
#include "game/shell/play_outlets.h"
#include "game/shell/sound_manager.h"
#include "services/ads/sim_ads_service.h"
#include "services/scoreboard/scoreboard_client.h"

void install_game(engine::app& a) {
  // The play's outlets: the play publishes its results and the rewards reach it through them, so
  // the leaderboard, the ads and the play never look one another up (game/shell/play_outlets.h).
  play_outlets::register_class(a);
  sound_manager::register_class(a);
  admob_ads_manager::register_class(a);
  leaderboard_class::register_class(a);
  question_report::register_class(a);
  services::scoreboard_client::register_class(a);
  services::sim_ads_service::register_class(a);
  keyboard_shortcuts::register_class(a);
  question_database::register_class(a);
  game_controller::register_class(a);
  home_script::register_class(a);
  GoogleTranslate::register_class(a);
  localization_script::register_class(a);
  save_notice::register_class(a);
  unopened_notice::register_class(a);
  stand_in_text::register_class(a);
  notice_toast::register_class(a);
  launch_scene::register_scene(a.world());
  home_scene::register_scenes(a.world());
  game_scene::register_scenes(a.world());
}
