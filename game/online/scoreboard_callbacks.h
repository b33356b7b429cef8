#pragma once

#include <functional>
#include <string>

#include "services/scoreboard/scoreboard_client.h"

#include "engine/fwd.h"

// The callback of a user's creation: keeps the player's token, and when the name turns out to be
// another player's, draws a new suffix and registers again without asking the player. A score
// that waited for the registration goes once it is made.
class CreateUserCallBack : public services::scoreboard_callback {
 public:
  // Registers `name` again, the `tries`-th time, sending `score_after` (unless -1) once made.
  using register_fn = std::function<void(const std::string& name, int tries, int score_after)>;
  using score_fn = std::function<void(int score)>;
  CreateUserCallBack() = default;
  CreateUserCallBack(int tries, int score_after, register_fn again, score_fn send_score)
      : tries_(tries),
        score_after_(score_after),
        again_(std::move(again)),
        send_score_(std::move(send_score)) {}
  void OnSuccess(const services::game_record& response) override;
  void OnException(const std::string& ex) override;
  void OnFailure(long status, const std::string& ex) override;

  // `name` (a typed name, "| " and numbers) with new numbers drawn.
  static std::string with_new_suffix(const std::string& name);

 private:
  int tries_ = 0;         // registrations of new suffixes so far
  int score_after_ = -1;  // a score to send once registered (-1: none)
  register_fn again_;
  score_fn send_score_;
};

// The callback of a score's submission. A score refused because the device lacks the name's
// token (its registration's answer was lost) is sent again once the registration is made again;
// one that nothing the device can do will mend is logged once, with the reason.
class add_user_score_leaderboard : public services::scoreboard_callback {
 public:
  add_user_score_leaderboard() = default;
  add_user_score_leaderboard(int score, CreateUserCallBack::register_fn register_again)
      : score_(score), register_again_(std::move(register_again)) {}
  void OnSuccess(const services::game_record& response) override;
  void OnException(const std::string& ex) override;
  void OnFailure(long status, const std::string& ex) override;

 private:
  int score_ = -1;
  CreateUserCallBack::register_fn register_again_;
};

// The callback of a top-N request: it writes the ranking into the leaderboard's label.
class leaderboard_list_class : public services::scoreboard_callback {
 public:
  // `retry`: the control that asks again, shown once a request has failed; may be none.
  explicit leaderboard_list_class(engine::rich_text_label* label,
                                  engine::game_object* retry = nullptr)
      : display_txt(label), retry_btn(retry) {}
  void OnSuccess(const services::game_record& response) override;
  void OnException(const std::string& ex) override;

  static std::string display_leader_name(const std::string& name);
  static std::string parse_name(const std::string& temp);

  engine::rich_text_label* display_txt;
  engine::game_object* retry_btn;

  // The label's table (on its object), rows and all, emptied: the label's own words show again.
  static void clear_table(engine::rich_text_label& label);
};
