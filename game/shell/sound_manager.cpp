#include "game/shell/sound_manager.h"

#include "engine/app/app.h"
#include "engine/audio/audio_source.h"
#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text_label.h"
#include "game/shell/pref_keys.h"

sound_manager* sound_manager::Instance = nullptr;

sound_manager* sound_manager::shell() {
  SC_FAIL_IF_V(!Instance, nullptr, "no sound_manager: build the scene with the shell object");
  return Instance;
}

bool sound_manager::is_shell_object(const engine::game_object& o) {
  return Instance && &Instance->object() == &o;
}

void sound_manager::effect(sound_effect e) {
  if (auto* s = shell()) s->play(e);
}

void sound_manager::warn(std::string heading, std::string text) {
  if (auto* s = shell()) s->show_warning(std::move(heading), std::move(text));
}

void sound_manager::describe(engine::field_list& f) {
  f.add("sound_clip", sound_clip);
  f.add("back_clip", back_clip);
  f.add("credit_link", credit_link);
  f.add("credit_txt", credit_txt);
  f.add("credit_url_btn", credit_url_btn);
  f.add("creditPanel", credit_panel);
  f.add("warning_panel", warning_panel);
  f.add("heading", heading);
  f.add("txt", txt);
  f.add("game_name_translations", game_name_translations);
  f.add("GameNAME", game_name);
  f.add("hint_panel", hint_panel);
  f.add("music_credit", music_credit);
  f.add("music_credit_translations", music_credit_translations);
  f.add("picture_credit", picture_credit);
  f.add("picture_credit_translations", picture_credit_translations);
}

void sound_manager::register_class(engine::app& a) {
  a.classes()
      .add_component<sound_manager>()
      .instance([] { return Instance; })
      .method("play_sound", &sound_manager::play_sound)
      .method("check_music", &sound_manager::check_music)
      .method("change_back_music", &sound_manager::change_back_music)
      .method("show_warning", &sound_manager::show_warning)
      .method("hide_warning", &sound_manager::hide_warning)
      .method("show_credit_panel", &sound_manager::show_credit_panel)
      .method("open_credit_url", &sound_manager::open_credit_url)
      .method("hide_credit_panel", &sound_manager::hide_credit_panel)
      .method("show_hint_panel", &sound_manager::show_hint_panel)
      .method("hide_hint", &sound_manager::hide_hint)
      .method("isAndroid", &sound_manager::is_android)
      .method("get_name_translation", &sound_manager::get_name_translation)
      .method("show_info", &sound_manager::show_info);
}

void sound_manager::awake() {
  if (!Instance) {
    Instance = this;
    object().world().keep_across_loads(object());
  } else {
    // The first copy stays in charge, with its music as it was.
    object().world().destroy(object());
  }
  check_music();
}

void sound_manager::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

engine::audio_source* sound_manager::music_source() const {
  auto sources = object().get_components<engine::audio_source>();
  return sources.empty() ? nullptr : sources[0];
}

engine::audio_source* sound_manager::effects_source() const {
  auto sources = object().get_components<engine::audio_source>();
  return sources.size() < 2 ? nullptr : sources[1];
}

void sound_manager::play_sound(int index) {
  auto* fx = effects_source();
  if (!fx || index < 0 || index >= static_cast<int>(sound_clip.size())) {
    app().log().error("sound_manager.play_sound: there is no effect " + std::to_string(index));
    return;
  }
  // The clip goes on the source even when effects are off.
  fx->clip = sound_clip[static_cast<std::size_t>(index)];
  if (engine::prefs().get_int(pref_keys::sound, 1) == 1) fx->play();
}

void sound_manager::play(sound_effect effect) {
  play_sound(static_cast<int>(effect));
}

void sound_manager::check_music() {
  auto* music = music_source();
  if (!music) return;
  if (engine::prefs().get_int(pref_keys::music, 1) == 1) {
    // A track that is already playing goes on rather than starting over.
    if (!music->is_playing()) music->play();
  } else {
    music->stop();
  }
}

void sound_manager::change_back_music(int index) {
  auto* music = music_source();
  if (!music || index < 0 || index >= static_cast<int>(back_clip.size())) {
    app().log().error("sound_manager.change_back_music: there is no track " +
                      std::to_string(index));
    return;
  }
  music->stop();
  music->clip = back_clip[static_cast<std::size_t>(index)];
  check_music();
}

void sound_manager::show_warning(std::string heading_txt, std::string msg) {
  heading->text = std::move(heading_txt);
  txt->text = std::move(msg);
  set_message_card_height(message_card_height);
  warning_panel->set_active(true);
}

void sound_manager::show_credits() {
  show_warning("Music Credit", credits_text());
  set_message_card_height(credits_card_height);
}

void sound_manager::set_message_card_height(float height) {
  engine::game_object* card = txt->object().parent();
  SC_FAIL_IF(card == nullptr, "the message text has no card to size; it keeps its height");
  card->layout().offset_min.y = -height / 2;
  card->layout().offset_max.y = height / 2;
}

void sound_manager::hide_warning() {
  warning_panel->set_active(false);
}

void sound_manager::show_credit_panel(std::string attribution, std::string url) {
  play(sound_effect::tap);
  credit_panel->set_active(true);
  credit_txt->text = attribution;
  credit_link = std::move(url);
  credit_url_btn->set_active(attribution.find("Public Domain") == std::string::npos);
}

void sound_manager::open_credit_url() {
  play(sound_effect::tap);
  std::string link = credit_link;
  std::erase(link, ' ');
  app().platform().open_url(link);
}

void sound_manager::hide_credit_panel() {
  play(sound_effect::tap);
  credit_panel->set_active(false);
}

void sound_manager::show_hint_panel() {
  hint_panel->set_active(true);
}

void sound_manager::hide_hint() {
  app().clock().set_time_scale(1);
  hint_panel->set_active(false);
}

bool sound_manager::is_android() const {
  return app().platform().device().platform == engine::runtime_platform::android;
}

std::string sound_manager::get_name_translation(int index) const {
  if (index < 0 || index >= static_cast<int>(game_name_translations.size())) {
    app().log().error("sound_manager.get_name_translation: there is no language " +
                      std::to_string(index));
    return game_name;
  }
  return game_name_translations[static_cast<std::size_t>(index)];
}

void sound_manager::show_info() {
  play(sound_effect::tap);
  show_credits();
}

std::string sound_manager::music_credit_line() const {
  const int language = engine::prefs().get_int(pref_keys::language_index, 0);
  if (language >= 0 && language < static_cast<int>(music_credit_translations.size()) &&
      !music_credit_translations[static_cast<std::size_t>(language)].empty())
    return music_credit_translations[static_cast<std::size_t>(language)];
  return music_credit;
}

std::string sound_manager::credits_text() const {
  const int language = engine::prefs().get_int(pref_keys::language_index, 0);
  std::string pictures = picture_credit;
  if (language >= 0 && language < static_cast<int>(picture_credit_translations.size()) &&
      !picture_credit_translations[static_cast<std::size_t>(language)].empty())
    pictures = picture_credit_translations[static_cast<std::size_t>(language)];
  const std::string music = music_credit_line();
  if (pictures.empty()) return music;
  return music.empty() ? pictures : music + "\n\n" + pictures;
}
