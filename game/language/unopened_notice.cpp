/*
 * Polls the platform on every update of the shell's own copy, and turns a non-empty answer into
 * log lines and a translated notice.
 */
#include "game/language/unopened_notice.h"

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/platform/platform_services.h"
#include "game/language/ui_words.h"
#include "game/shell/notice_toast.h"
#include "game/shell/sound_manager.h"

void unopened_notice::register_class(engine::app& a) {
  a.classes().add_component<unopened_notice>();
}

void unopened_notice::update() {
  // A later copy of the shell goes at once; the first one tells.
  if (!sound_manager::is_shell_object(object())) return;
  // Asked only after the shell check, so a later copy never takes addresses it would not report.
  const auto unopened = app().platform().take_unopened();
  if (unopened.empty()) return;
  for (const auto& url : unopened) app().log().info("not opened, no web browser: " + url);
  // Outside the loop: three unopened addresses give three log lines but one notice.
  notice_toast::show_in(app().world(), ui_words::in_language("no_browser"));
}
