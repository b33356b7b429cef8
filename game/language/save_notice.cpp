/*
 * Polls the store's save state on each update and shows a notice when it differs from told_, the
 * state last told. As told_ begins at saved, a start with working storage stays silent.
 */
#include "game/language/save_notice.h"

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "game/language/ui_words.h"
#include "game/shell/notice_toast.h"
#include "game/shell/sound_manager.h"

void save_notice::register_class(engine::app& a) {
  a.classes().add_component<save_notice>();
}

void save_notice::update() {
  // A later copy of the shell goes at once; the first one tells.
  if (!sound_manager::is_shell_object(object())) return;
  using state = engine::preference_store::save_state;
  const auto now = app().prefs().state();
  if (now == told_) return;
  // Recorded before the notice, so the next update sees no change and does not repeat it.
  told_ = now;
  const char* key = now == state::saved     ? "progress_saved"
                    : now == state::on_copy ? "progress_on_copy"
                                            : "progress_not_saved";
  notice_toast::show_in(app().world(), ui_words::in_language(key), seconds);
}
