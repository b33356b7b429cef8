#pragma once

#include <cstddef>
#include <string>

namespace protocol {

// What a player's name on the leaderboard may be: the one rule the registration form and the
// scoreboard server both keep, so that the form refuses, and says why, before anything is stored,
// what the server would refuse. A name holds letters and marks of every script, digits, spaces,
// punctuation, symbols and emoji with their variation selectors and the joiners U+200C and
// U+200D (which Persian names and emoji sequences need); no control, format (bidirectional
// overrides among them), separator, private-use or NUL character, which would draw nothing or
// make two names look the same; and no Latin, Greek and Cyrillic letters mixed, whose look-alikes
// make one name pass for another. At most 64 characters, after the spaces around it go.
class player_name {
 public:
  static constexpr std::size_t max_characters = 64;
  // The one name the scores of every player who declined the leaderboard are sent under. The
  // board keeps its scores, but they are nobody's: no top list shows the name and no rank counts
  // it among the players.
  static constexpr const char* opted_out = "5891";

  enum class problem { none, empty, too_long, not_utf8, invisible, mixed_scripts };
  // What is wrong with `name` (spaces around it do not count), or `none`.
  static problem check(const std::string& name);
  // `name` without the spaces around it.
  static std::string trimmed(const std::string& name);
  // The reason in words, as the server answers it and the log says it.
  static const char* reason(problem p);
};

}  // namespace protocol
