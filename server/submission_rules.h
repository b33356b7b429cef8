#pragma once

#include <optional>
#include <string>

// What the scoreboard takes from a client: names that read as one thing only, scores that could
// have been played, and a bounded top list.
class submission_rules {
 public:
  // Longest name, in characters, after normalisation.
  static constexpr std::size_t max_name_characters = 64;
  static constexpr std::size_t max_password_bytes = 256;
  static constexpr std::size_t max_email_bytes = 254;
  // The most rows one top list holds.
  static constexpr int max_top = 100;
  // A question takes at least this long to be answered (the game shows the next one 1.5 s after
  // an answer), so a score rises by at most one per this many milliseconds.
  static constexpr double ms_per_question = 1000;
  // The first score of a name that was never registered has nothing to be measured against.
  static constexpr double open_first_max = 1000;

  // The name in NFC, or null with the reason: not UTF-8, empty, too long, or holding a control,
  // format or NUL character (which would make two names that look the same).
  static std::optional<std::string> clean_name(const std::string& raw, std::string* why);
  // Finite and not negative.
  static bool valid_score(double value);
  // Text without control characters, within a length in bytes.
  static bool plain_text(const std::string& s, std::size_t max_bytes);
};
