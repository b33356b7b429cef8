#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "game/shell/sound_effect.h"

#include "engine/fwd.h"

// The persistent singleton every scene reaches: it plays the sound effects and the music, shows
// the shared message, credit and hint panels, and holds the game's name in every language.
class sound_manager : public engine::component {
 public:
  SC_COMPONENT(sound_manager)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  static sound_manager* Instance;
  // The shell's sound manager. Every scene has the shell, so none is a mistake to fix: the check
  // logs where it was caught and the caller carries on without it (null).
  static sound_manager* shell();
  // Whether `o` is the shell's own object (a copy of the shell on its way out is not).
  static bool is_shell_object(const engine::game_object& o);
  // An effect, or a message panel, through the shell; checked as shell() is.
  static void effect(sound_effect e);
  static void warn(std::string heading, std::string text);

  // One clip per sound_effect, at its index.
  std::vector<std::shared_ptr<engine::audio_clip>> sound_clip;
  std::vector<std::shared_ptr<engine::audio_clip>> back_clip;
  std::string credit_link;
  engine::text_label* credit_txt = nullptr;
  engine::game_object* credit_url_btn = nullptr;
  engine::game_object* credit_panel = nullptr;
  engine::game_object* warning_panel = nullptr;
  engine::text_label* heading = nullptr;
  engine::text_label* txt = nullptr;
  std::vector<std::string> game_name_translations;
  std::string game_name;
  engine::game_object* hint_panel = nullptr;
  // The music credit line: names the background track and says it is free to share and adapt
  // under its licence.
  std::string music_credit;
  // The same line in each UI language, by language index; a missing one falls back to the above.
  std::vector<std::string> music_credit_translations;
  // The pictures' credit: our own drawings and their licence, the emoji font whose glyphs some
  // show and its licence, and what a question's credit link opens. Per language as the music
  // credit.
  std::string picture_credit;
  std::vector<std::string> picture_credit_translations;
  // The message card's height for an ordinary message and for the credits, which run longer; the
  // card is set to one or the other each time it is shown.
  float message_card_height = 900;
  float credits_card_height = 900;

  // The bound handler: the effect by its index, as scenes and scenario files give it.
  void play_sound(int index);
  void play(sound_effect effect);
  void check_music();
  void change_back_music(int index);
  void show_warning(std::string heading_txt, std::string msg);
  void hide_warning();
  void show_credit_panel(std::string attribution, std::string url);
  void open_credit_url();
  void hide_credit_panel();
  void show_hint_panel();
  void hide_hint();
  bool is_android() const;
  std::string get_name_translation(int index) const;
  void show_info();
  // The music credit line in the stored language.
  std::string music_credit_line() const;
  // The whole credits message in the stored language: the music credit line, then the pictures'.
  std::string credits_text() const;
  // Shows the credits in the message panel, its card as tall as the credits need. No sound.
  void show_credits();

 protected:
  void awake() override;

 private:
  void set_message_card_height(float height);
  void on_destroy() override;

 private:
  engine::audio_source* music_source() const;
  engine::audio_source* effects_source() const;
};
