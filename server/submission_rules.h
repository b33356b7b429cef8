#pragma once

#include <optional>
#include <string>

#include "protocol/player_name.h"

// What the scoreboard takes from a client: names that read as one thing only, scores that could
// have been played, and a bounded top list.
class submission_rules {
 public:
  // Longest name, in characters, after normalisation.
  static constexpr std::size_t max_name_characters = protocol::player_name::max_characters;
  static constexpr std::size_t max_password_bytes = 256;
  static constexpr std::size_t max_email_bytes = 254;
  // The most rows one top list holds.
  static constexpr int max_top = 100;
  // A question takes at least this long to be answered (the game shows the next one 1.5 s after
  // an answer), so a score rises by at most one per this many milliseconds.
  static constexpr double ms_per_question = 1000;
  // The first score of a name that was never registered has nothing to be measured against.
  static constexpr double open_first_max = 1000;

  // The name in NFC with the spaces around it trimmed, or null with the reason: not UTF-8,
  // empty, too long, holding a control, format or NUL character (which would make two names that
  // look the same; the joiners U+200C and U+200D, which Persian names and emoji sequences need,
  // are letters here), or mixing Latin, Greek and Cyrillic letters, whose look-alikes make one
  // name pass for another.
  static std::optional<std::string> clean_name(const std::string& raw, std::string* why);
  // What two names are compared by: a clean name in NFKC, case-folded, without the characters
  // that draw nothing, and with the Greek and Cyrillic letters that look Latin read as Latin.
  // "p11", "P11", "p11 " and a Cyrillic "р11" have one key.
  static std::string name_key(const std::string& clean);
  // Finite and not negative.
  static bool valid_score(double value);
  // Text without control characters, within a length in bytes.
  static bool plain_text(const std::string& s, std::size_t max_bytes);
};
