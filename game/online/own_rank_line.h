#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text_label.h"
#include "services/scoreboard/scoreboard_client.h"

// The callback of the player's own rank: it shows the leaderboard's line under the top 40, "Your
// rank: N of M · best S" in the UI language, and leaves it hidden when the board has no score of
// the player's (404) or no answer comes.
class own_rank_line : public services::scoreboard_callback {
 public:
  explicit own_rank_line(engine::text_label* label) : label_(label) {}
  void OnSuccess(const services::game_record& response) override;
  void OnException(const std::string& ex) override;

  // The line for that rank, number of players and best score, in the stored UI language.
  static std::string text_of(long long rank, long long players, double best);
  // A whole number with its digits grouped by threes, with that separator.
  static std::string grouped(long long n, const std::string& separator);

 private:
  engine::handle<engine::text_label> label_;
};
