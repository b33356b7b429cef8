#pragma once

#include <string>

#include "engine/core/component.h"

#include "engine/fwd.h"
namespace services {
class scoreboard_client;
}

// The online leaderboard, on the persistent shell object: the remote configuration fetched at
// launch, the player's registration or opt-out, score submissions, the leaderboard with the
// player's own rank, and the winners panel.
class leaderboard_class : public engine::component {
 public:
  SC_COMPONENT(leaderboard_class)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  // The e-mail pattern the whole address must match.
  static const char* const MatchEmailPattern;

  engine::rich_text_label* display_txt = nullptr;
  // The player's own rank under the top 40; shown only for a registered player on the board.
  engine::text_label* rank_txt = nullptr;
  // The way into the registration card from the leaderboard, for a player who declined it or
  // never registered; hidden for a registered player.
  engine::game_object* register_btn = nullptr;
  // Shown beside "No Response." once the list could not be fetched: asks again.
  engine::game_object* retry_btn = nullptr;
  engine::game_object* leaderboard_panel = nullptr;
  engine::game_object* specialLeaderboard_panel = nullptr;
  engine::rich_text_label* winner_txt = nullptr;
  engine::game_object* input_panel = nullptr;
  engine::game_object* input_panel_1 = nullptr;
  engine::input_field* email_field = nullptr;
  std::string api_key;
  std::string secret_key;
  std::string leader_game_name;

  void goto_home();
  void agree_event();
  void Orv_set_default();
  void go_event(engine::input_field* input);
  // From the leaderboard: the registration card, for a player who said "Not now" before.
  void register_event();
  static bool validate_email(const std::string& email);
  void add_user_details(const std::string& name, const std::string& email);
  // The same, the `tries`-th time with a new suffix, and `score_after` (when not -1) sent once
  // the player is registered.
  void add_user_details(const std::string& name, const std::string& email, int tries,
                        int score_after);

  void add_user_score(int score, int level);
  // A play's result: the player's right-answer total, sent unless the player declined.
  void add_play_score(int right_answer_total);
  void show_leaderboard();
  void get_leader_board();
  // The "Retry" beside "No Response.": a tap, and the list asked for again.
  void retry_event();
  void hide_leaderboard();
  void show_winners();
  void hide_winners();
  void open_website();
  void visit_link(std::string link);
  void exit_app();
  static bool IsTablet();

  // The component on the shell singleton's object.
  static leaderboard_class* of_shell();
  // Whether the launch's fetch of the remote configuration has ended, with the credentials it
  // brought or without: what is sent from then on is signed with the keys that stay.
  bool config_settled() const { return config_settled_; }

 protected:
  void start() override;

 private:
  engine::routine GetRequest(std::string uri);
  void apply_remote_config(const std::string& body);
  void get_own_rank();

  static services::scoreboard_client* score_board_service;
  static services::scoreboard_client* user_service;
  int max = 40;
  bool config_settled_ = false;
};
