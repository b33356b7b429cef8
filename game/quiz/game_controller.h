#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "game/quiz/question.h"
#include "game/quiz/quiz_play.h"

#include "engine/fwd.h"

// Runs one play of the game scene: the level's questions with their pictures and shuffled options,
// the answer check, the countdown, seven lives, hints, pause and revive, and the way from each
// decisive answer to the next question or an ending.
class game_controller : public engine::component {
 public:
  SC_COMPONENT(game_controller)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  engine::text_label* question_txt = nullptr;
  std::array<engine::button*, 4> opt_btn{};
  engine::rich_text_label* question_count_txt = nullptr;
  engine::game_object* game_over_panel = nullptr;
  engine::text_label* heading_txt = nullptr;
  engine::text_label* reload_txt = nullptr;
  engine::text_label* desc_txt = nullptr;
  engine::rich_text_label* time_txt = nullptr;
  engine::image* quiz_img = nullptr;
  engine::game_object* get_more_panel = nullptr;
  engine::game_object* lives_panel = nullptr;
  engine::game_object* revive_panel = nullptr;
  engine::text_label* home_btn_txt = nullptr;
  // The ✓ or ✗ beside a picked option's text, so that right and wrong do not rest on colour alone.
  std::array<engine::text_label*, 4> opt_mark{};
  engine::button* hint_btn = nullptr;
  // The leave panel: Home or Stay, while the play stands still behind it.
  engine::game_object* quit_panel = nullptr;

  void setup();
  void select_event(engine::button* btn1);
  void pause_game(engine::button* btn);
  void hint_event();
  void revive_event();
  void late_event();
  void revive_ad_event();
  void reload_event();
  void goto_home();
  void show_more_games();
  void show_app_store_link();
  void show_website();
  void hide_get_more_panel();
  void hide_app_store_link();
  void show_credits();
  void coin_video_event();
  void quit_level_event();
  void quit_home_event();
  void quit_stay_event();
  // The hint button looks disabled while the coins cannot pay for a hint.
  void refresh_hint_button();
  void end_scene();
  static std::string display_leader_name(const std::string& name);
  static bool IsTablet();

 protected:
  void start() override;
  void on_destroy() override;

 private:
  void show_question();
  // Reads the next question's picture while this answer's result shows, so that the frame that
  // brings the next question only has to draw it.
  void read_next_picture();
  // The answer-result routine: 1.5 s after a decisive answer (or what a pause left of them), the
  // next question or an ending.
  engine::routine show_end_result(bool lose, bool time_out, bool instant_win,
                                  double delay = answer_delay);
  engine::routine countdown();
  // The rule of eight: with eight right answers given, an early end is a win.
  void end_early(bool time_out);
  void lost_ending(bool time_out);
  void won_ending();
  Question* question_on_screen() const;
  // The option's right or wrong look: colour, a mark beside the text, and a readable caption.
  void mark_option(engine::button* btn, bool right);
  void clear_marks();
  bool leave_panel_up() const;
  // Anything over the question and its options: the leave panel, a message (the level notice, a
  // reward), the picture credit and the report flow from it, a full-screen ad.
  bool covered() const;
  // Goes home once no fade is running (a fade ignores requests made while it runs).
  engine::routine home_when_fade_done();
  // A play without questions: home as soon as the message that says so is closed.
  engine::routine home_after_message();
  // The setup again once the bank of the player's language has come (the browser brings the
  // banks of the languages it did not download first); the play holds until then.
  engine::routine setup_when_bank_here();
  static std::string clock_text(int seconds);

  // The play's rules and counts; what follows names its counts as the scene and the scenarios
  // know them, so reading or setting one of these is reading or setting the model's.
  quiz_play play_;
  int& total_questions = play_.counts().total_questions;
  int& question_count = play_.counts().question_count;
  float& correct_ans = play_.counts().correct_ans;
  int& lives = play_.counts().lives;
  // The player's right-answer total after the last right answer, sent with each result.
  int total_right = 0;
  std::vector<std::shared_ptr<Question>> questions;
  std::shared_ptr<engine::sprite> next_picture;  // held from the answer until its question shows
  engine::color default_color;
  engine::color caption_color = engine::color::white();  // the options' text, unmarked
  bool lock_btn = false;
  bool hint_flag = false;
  int level_index = 0;
  int seconds = 0;
  // The result panel's texts as the scene has them, so that a won ending after a revive does not
  // keep the time-out's words.
  std::string scene_heading, scene_desc, scene_reload, scene_home;
  // What the leave panel holds while it is up, given back by Stay.
  bool lock_before_leave = false;
  bool leaving = false;
  bool bank_on_its_way = false;
  // The game clock stands still while the play is covered; 0 until the play starts.
  std::uint64_t cover_hold = 0;
  static constexpr double answer_delay = 1.5;
  // A right answer's result: the game time it falls due, and what a pause left of its wait; -1
  // for none. A paused answer goes on to its result at the resume, so that it counts once.
  double answer_due = -1;
  double answer_left = -1;
};
