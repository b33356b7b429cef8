#include "game/home/home_script.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/gfx/png_codec.h"
#include "engine/gfx/resources.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "game/ads/admob_ads_manager.h"
#include "game/content/bank_file.h"
#include "game/content/picture_credits.h"
#include "game/language/localization_script.h"
#include "game/language/ui_language.h"
#include "game/language/ui_words.h"
#include "game/online/leaderboard_class.h"
#include "game/shell/coin_label.h"
#include "game/shell/device_class.h"
#include "game/shell/notice_toast.h"
#include "game/shell/pref_keys.h"
#include "game/shell/sound_manager.h"
#include "game/shell/text_size.h"

namespace {
// A sentence to read stays longer than the usual short notice.
constexpr double questions_notice_seconds = 4;
}  // namespace

void home_script::describe(engine::field_list& f) {
  f.add("level_btn", level_btn);
  f.add("level_panel", level_panel);
  f.add("selection_panel", selection_panel);
  f.add("music_btn", music_btn);
  f.add("music_on", music_on);
  f.add("music_off", music_off);
  f.add("sprite", sprite);
  f.add("dropdown", dropdown);
  f.add("large_text_toggle", large_text_toggle);
}

void home_script::register_class(engine::app& a) {
  a.classes()
      .add_component<home_script>()
      .method("check_music_btn", &home_script::check_music_btn)
      .method("music_btn_event", &home_script::music_btn_event)
      .method("select_level", &home_script::select_level)
      .method("show_level_screen", &home_script::show_level_screen)
      .method("play_level", &home_script::play_level)
      .method("locked_level_event", &home_script::locked_level_event)
      .method("show_main_panel", &home_script::show_main_panel)
      .method("exit_game", &home_script::exit_game)
      .method("show_credits_info", &home_script::show_credits_info)
      .method("info_event", &home_script::info_event)
      .method("xl_event", &home_script::xl_event)
      .method("xll_event", &home_script::xll_event)
      .method("coin_video_event", &home_script::coin_video_event)
      .method("share_game", &home_script::share_game)
      .method("change_language", &home_script::change_language)
      .method("large_text_event", &home_script::large_text_event)
      .static_method("IsTablet", &home_script::IsTablet);
}

bool home_script::IsTablet() {
  return device_class::IsTablet();
}

void home_script::start() {
  auto& prefs = engine::prefs();
  want_bank();
  start_routine(read_ahead());
  coin_label::show(app().world(), prefs.get_int(pref_keys::coins, 40));
  check_music_btn();
  dropdown->set_value(ui_language::stored());
  // The switch shows the stored choice; setting the field directly runs no change handler.
  if (large_text_toggle) large_text_toggle->is_on = text_size::stored_large();
  if (auto* ads = admob_ads_manager::current()) ads->ShowBanner();
  leaderboard_class::of_shell()->add_user_score(prefs.get_int(pref_keys::total_right, 0), 1);
  for (std::size_t j = 0; j < level_btn.size(); ++j)
    if (auto* caption = level_btn[j]->object().child(0))
      if (auto* l = caption->get_component<engine::text_label>())
        l->text = "Level " + std::to_string(j + 1);
}

void home_script::check_music_btn() {
  if (auto* img = music_btn->get_component<engine::image>())
    img->sprite = engine::prefs().get_int(pref_keys::music, 1) == 1 ? music_on : music_off;
}

void home_script::music_btn_event() {
  auto& prefs = engine::prefs();
  prefs.set_int(pref_keys::music, prefs.get_int(pref_keys::music, 1) == 1 ? 0 : 1);
  check_music_btn();
  if (auto* s = sound_manager::shell()) s->check_music();
  sound_manager::effect(sound_effect::tap);
}

void home_script::select_level(int index) {
  sound_manager::effect(sound_effect::tap);
  engine::prefs().set_int(pref_keys::selected_level, index);
  show_level_screen();
}

void home_script::show_level_screen() {
  selection_panel->set_active(false);
  level_panel->set_active(true);
  const int unlocked = engine::prefs().get_int(pref_keys::unlocked_level, 1);
  for (std::size_t j = 0; j < level_btn.size(); ++j) {
    const int n = static_cast<int>(j) + 1;
    auto* b = level_btn[j];
    if (n > unlocked) {
      b->interactable = false;
      if (auto* lock = b->object().child(1)) lock->set_active(true);
    } else {
      b->interactable = true;
    }
  }
}

void home_script::play_level(int count) {
  sound_manager::effect(sound_effect::tap);
  auto* ads = admob_ads_manager::current();
  if (!ads) return;
  ads->xl_level = ads->xll_level = ads->xll_flag = ads->xl_flag = ads->extra_time_flag = false;
  engine::prefs().set_int(pref_keys::playing_level, count);
  device_class::change_scene(device_class::game_scene(true));
}

void home_script::locked_level_event(int level) {
  // The highest unlocked level is the one to finish: each win there opens the next lock.
  const int open = std::max(1, engine::prefs().get_int(pref_keys::unlocked_level, 1));
  // A lock still shown over a level opened meanwhile passes its tap on to the level.
  if (level <= open) {
    play_level(level);
    return;
  }
  std::string notice = ui_words::in_language("finish_level_first");
  if (auto at = notice.find("{n}"); at != std::string::npos)
    notice.replace(at, 3, std::to_string(open));
  notice_toast::show_in(app().world(), notice);
}

void home_script::show_main_panel() {
  sound_manager::effect(sound_effect::tap);
  level_panel->set_active(false);
  selection_panel->set_active(true);
}

void home_script::exit_game() {
  sound_manager::effect(sound_effect::tap);
  app().platform().request_quit();
}

void home_script::show_credits_info() {
  sound_manager::effect(sound_effect::tap);
  if (auto* s = sound_manager::shell()) s->show_credits();
}

void home_script::info_event() {
  sound_manager::effect(sound_effect::tap);
  leaderboard_class::of_shell()->show_leaderboard();
}

void home_script::xl_event() {
  auto* ads = admob_ads_manager::current();
  if (!ads) return;
  ads->extra_time_flag = false;
  ads->xll_flag = false;
  ads->xl_flag = true;
  ads->ShowRewardBasedVideo();
}

void home_script::xll_event() {
  auto* ads = admob_ads_manager::current();
  if (!ads) return;
  ads->extra_time_flag = false;
  ads->xll_flag = true;
  ads->xl_flag = false;
  ads->ShowRewardBasedVideo();
}

void home_script::coin_video_event() {
  // This button always means coins: a request left standing by a video that never loaded (an
  // extra level) must not turn this reward into something else.
  auto* ads = admob_ads_manager::current();
  if (!ads) return;
  ads->extra_time_flag = false;
  ads->xll_flag = false;
  ads->xl_flag = false;
  ads->ShowRewardBasedVideo();
}

void home_script::share_game() {
  sound_manager::effect(sound_effect::tap);
  auto& log = app().log();
  if (!sprite || !sprite->source()) {
    log.error("share_game: there is no share picture");
    return;
  }
  const auto r = sprite->rect();
  // Only the picture's own region of its (atlas) texture, at the sprite's size.
  engine::texture picture;
  if (!sprite->source()->readable() ||
      !sprite->source()->copy_block(static_cast<int>(r.x), static_cast<int>(r.y),
                                    static_cast<int>(r.w), static_cast<int>(r.h), picture)) {
    log.error("share_game: the share picture cannot be read");
    return;
  }
  const auto file = app().paths().cache_dir / "shared img.png";
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string error;
  if (!engine::png_codec::write_file(picture, file, &error)) {
    log.error("share_game: " + error);
    return;
  }
  auto& cfg = app().settings();
  auto& platform = app().platform();
  // The store pages are for the apps of the stores; a game played in a browser sends the page
  // it is played at.
  auto* shell = sound_manager::shell();
  if (!shell) return;
  std::string text = platform.own_address();
  if (text.empty())
    text = shell->is_android() ? cfg.get("android_store_url") : cfg.get("ios_store_url");
  const auto went = platform.share({file, "Download " + shell->game_name + " Quiz Game", text});
  // A phone opens its share sheet; without one the message goes to the clipboard, which the
  // player would not see happen.
  if (went == engine::share_outcome::clipboard)
    notice_toast::show_in(app().world(), ui_words::in_language("copied_to_clipboard"));
}

void home_script::change_language() {
  auto& prefs = engine::prefs();
  const int before = prefs.get_int(pref_keys::language_index, 0);
  const int now = dropdown->value();
  prefs.set_int(pref_keys::language_index, now);
  want_bank();
  for (auto* l : app().world().find_components<localization_script>()) l->translate();
  // The banner on screen was asked for in the language before: a new one comes in this one.
  if (now != before)
    if (auto* ads = admob_ads_manager::current()) ads->ShowBanner();
  ui_language::apply(app().world());
  // A language without questions of its own plays the English ones: said once, on choosing it.
  if (now != before && !bank_file::code_of(now))
    notice_toast::show_in(app().world(), ui_words::in_language("questions_in_english"),
                          questions_notice_seconds);
}

void home_script::want_bank() {
  // Where banks come over the network, the player's is asked for before a level needs it.
  const int language = engine::prefs().get_int(pref_keys::language_index, 0);
  app().resources().want_file("questions/" + bank_file::code_played(language) + ".json");
}

engine::routine home_script::read_ahead() {
  co_await engine::wait_seconds{read_ahead_after_s};
  auto& files = app().resources();
  const int language = engine::prefs().get_int(pref_keys::language_index, 0);
  const auto bank = files.find_file("questions/" + bank_file::code_played(language) + ".json");
  if (!bank.empty()) bank_file::read_kept(bank);
  co_await engine::wait_seconds{read_ahead_apart_s};
  const auto pictures = files.find_file(picture_credits::asset);
  if (!pictures.empty()) picture_credits::tree_of(pictures);
}

void home_script::large_text_event() {
  if (!large_text_toggle) return;
  text_size::store(app().world(), large_text_toggle->is_on);
  sound_manager::effect(sound_effect::tap);
}
