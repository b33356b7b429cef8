#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/gfx/sprite.h"

#include "engine/fwd.h"

// The home menu: coins, the music switch, the language dropdown, the main panel and the level
// screen with its locked and unlocked levels, sharing, and the ways into a play.
class home_script : public engine::component {
 public:
  SC_COMPONENT(home_script)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  std::vector<engine::button*> level_btn;
  engine::game_object* level_panel = nullptr;
  engine::game_object* selection_panel = nullptr;
  engine::game_object* music_btn = nullptr;
  std::shared_ptr<engine::sprite> music_on;
  std::shared_ptr<engine::sprite> music_off;
  std::shared_ptr<engine::sprite> sprite;
  engine::dropdown* dropdown = nullptr;
  // The text-size switch: on for every text one step larger.
  engine::toggle* large_text_toggle = nullptr;

  void check_music_btn();
  void music_btn_event();
  void select_level(int index);
  void show_level_screen();
  void play_level(int count);
  // A tap on a locked level's lock: says which level opens the way, and changes nothing.
  void locked_level_event(int level);
  void show_main_panel();
  void exit_game();
  void show_credits_info();
  void info_event();
  void xl_event();
  void xll_event();
  // The "+20 coins" button: a rewarded video whose reward is always the coins.
  void coin_video_event();
  void share_game();
  void change_language();
  // The text-size switch changed: stores the choice and draws every text at its size at once.
  void large_text_event();
  static bool IsTablet();

 protected:
  void start() override;

 private:
  void want_bank();
  // Once the home screen has stood a moment, the files a level starts with are read, one at a
  // time: the player's question bank and the pictures file. A level's start then finds them
  // parsed, where a phone's parse made its first frame a long one.
  engine::routine read_ahead();
  static constexpr double read_ahead_after_s = 1.0, read_ahead_apart_s = 0.25;
};
