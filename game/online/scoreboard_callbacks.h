#pragma once

#include <string>

#include "services/scoreboard/scoreboard_client.h"

#include "engine/fwd.h"

// The callback of a user's creation: it only logs the outcome.
class CreateUserCallBack : public services::scoreboard_callback {
 public:
  void OnSuccess(const services::game_record& response) override;
  void OnException(const std::string& ex) override;
};

// The callback of a score's submission: it only logs the outcome.
class add_user_score_leaderboard : public services::scoreboard_callback {
 public:
  void OnSuccess(const services::game_record& response) override;
  void OnException(const std::string& ex) override;
};

// The callback of a top-N request: it writes the ranking into the leaderboard's label.
class leaderboard_list_class : public services::scoreboard_callback {
 public:
  explicit leaderboard_list_class(engine::rich_text_label* label) : display_txt(label) {}
  void OnSuccess(const services::game_record& response) override;
  void OnException(const std::string& ex) override;

  static std::string display_leader_name(const std::string& name);
  static std::string parse_name(const std::string& temp);

  engine::rich_text_label* display_txt;
};
