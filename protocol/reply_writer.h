#pragma once

#include <string>

namespace protocol {

// The bodies of the scoreboard's answers (200), as the server writes them; the game's client
// reads them as a game_record. The server's alone: the browser's build has none of it.
class reply_writer {
 public:
  // A registration: the name as it was stored and the player's token.
  static std::string registered(const std::string& user, const std::string& token);
  // A score taken: the board and the score.
  static std::string score_taken(const std::string& game, const std::string& user, double value);
  // A board's top list, the best first: rows of `user` and `value`, written out directly, as the
  // hottest answer the server gives.
  template <typename Rows>
  static std::string ranking(const std::string& game, const Rows& rows) {
    std::string out = "{\"game\":";
    out.reserve(32 + rows.size() * 48);
    append_string(out, game);
    out += ",\"scores\":[";
    bool first = true;
    for (const auto& row : rows) {
      if (!first) out += ',';
      first = false;
      out += "{\"user\":";
      append_string(out, row.user);
      out += ",\"value\":";
      append_number(out, row.value);
      out += '}';
    }
    out += "]}";
    return out;
  }
  // A player's place on a board, the number of players on it and the player's best.
  static std::string standing(const std::string& game, const std::string& user, long long rank,
                              long long players, double value);
  // A report taken.
  static std::string report_taken();

  // A text as a JSON string. Names hold no control characters; older rows might.
  static void append_string(std::string& out, const std::string& s);
  // A number as the JSON library writes a double: 12.0, 2.5, 1e+20.
  static void append_number(std::string& out, double v);
};

}  // namespace protocol
