#pragma once

#include <optional>
#include <string>
#include <vector>

namespace protocol {

// One score of a ranking.
struct score_entry {
  std::string user_name;
  double value = 0;
};

// What the scoreboard answers: the game and its scores in ranking order; the answer to a
// registration also carries the player's token, which every later score of that name needs; the
// answer to a rank request carries the player's place (1 is the best), the number of players on
// the board and the player's best score.
struct game_record {
  std::string name;
  std::vector<score_entry> scores;
  std::string token = {};
  long long rank = 0;
  long long players = 0;
  double best = 0;

  // What an answer's body holds of these; a member of the wrong kind is left as it is. None when
  // the body is not a JSON object.
  static std::optional<game_record> read(const std::string& body);
};

// Every refusal's body: what it is about (a word a client acts on: "signature", "timestamp",
// "replayed", "token", "name", "taken", "game", "score", "body", "limit", "unavailable",
// "missing") and why, in English for the log; a refusal of the request's time also says the
// server's clock, in seconds since 1970, so that the client signs again by it.
struct refusal {
  std::string error, why;
  std::optional<long long> server_time = std::nullopt;

  std::string body() const;
  // None when the body is not a refusal.
  static std::optional<refusal> read(const std::string& body);
};

}  // namespace protocol
