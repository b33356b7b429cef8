#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace protocol {

// The scoreboard's calls as they travel: each is a signed POST of a JSON object to its `path`.
// The game's client writes one with `body()`; the server reads it with `read`, which keeps what
// the body holds and leaves judging it to the server. A text that is missing, empty or not a text
// reads as "", a number that is missing or of the wrong kind as none, so the server answers each
// with the refusal that names the field.

// A player's registration: the name, password and e-mail address, and the device's owner secret
// (64 hexadecimal digits), which becomes the player's token. Without it the server makes one.
struct registration {
  static constexpr const char* path = "/users";
  std::string name, password, email;
  // Read: none when the body has none (or null); a secret that is not a text reads as "", which
  // no secret's rule takes.
  std::optional<std::string> secret;

  std::string body() const;
  static registration read(const nlohmann::json& body);
};

// A score on a board. `token` is the player's token from the registration, "" (and left out)
// for a name never registered.
struct score_submission {
  static constexpr const char* path = "/scores";
  std::string game, user;
  std::optional<double> score;
  std::string token;

  std::string body() const;
  static score_submission read(const nlohmann::json& body);
};

// A board's best `max` scores (the server answers at most a hundred).
struct top_query {
  static constexpr const char* path = "/top";
  std::string game;
  std::optional<long long> max;  // read: none unless a whole number

  std::string body() const;
  static top_query read(const nlohmann::json& body);
};

// A player's own place on a board.
struct rank_query {
  static constexpr const char* path = "/rank";
  std::string game, user;

  std::string body() const;
  static rank_query read(const nlohmann::json& body);
};

// A player's report of a question that is wrong: the bank's language, the question's image
// number, one of the reasons wrong_answer, two_right, typo or other, the player's words (maybe
// none), the game's version and the player's name ("" for none). Every field is sent.
struct problem_report {
  static constexpr const char* path = "/reports";
  std::string language;
  std::string image;
  std::string reason;
  std::string text;
  std::string version;
  std::string user;

  std::string body() const;
  // None when a field is there but neither a text nor null; a missing field reads as "".
  static std::optional<problem_report> read(const nlohmann::json& body);
};

}  // namespace protocol
