#pragma once

#include "protocol/player_name.h"

// The names under which the game keeps the player's progress and choices in the preference store,
// each with what it holds and what a read falls back on when the key is absent; and the marker a
// player who declines the leaderboard leaves in place of a name and an e-mail address. Scenario
// files and saved stores spell the same names.
struct pref_keys {
  // The coin balance. Absent: 40 where it is shown, 0 where coins are spent or earned; the ads
  // manager seeds it with 40 at the first start.
  static constexpr const char* coins = "coins";
  // The level the game scene plays, 1 to 12, or 0 for an extra level (XL, XXL). Absent: 1.
  static constexpr const char* playing_level = "playing_level";
  // The highest unlocked level. Absent: 1.
  static constexpr const char* unlocked_level = "NP_unlock_level";
  // The index of the home menu's button that opened the level screen; nothing reads it. Absent:
  // none.
  static constexpr const char* selected_level = "selected_level";
  // Right answers given on this device: the leaderboard score. Absent: 0.
  static constexpr const char* total_right = "total_right";
  // The interface language: 0 English, 1 Spanish, 2 German, 3 French, 4 Portuguese, 5 Turkish.
  // Absent: 0.
  static constexpr const char* language_index = "language_index";
  // 1 for music on, anything else for off. Absent: 1.
  static constexpr const char* music = "music";
  // 1 for every text one step larger (the home menu's text-size toggle), anything else for the
  // sizes as laid out. Absent: 0.
  static constexpr const char* large_text = "large_text";
  // 1 for sound effects on, anything else for off; nothing in the game writes it. Absent: 1.
  static constexpr const char* sound = "sound";
  // Text: the stored draw order of the questions, as JSON. Absent: a new one is drawn and kept.
  static constexpr const char* save_index = "save_index";
  // Text: the registered player's name (with "| " and three numbers), or `opted_out`. Absent:
  // empty.
  static constexpr const char* name = "name";
  // Text: the registered player's e-mail address, or `opted_out`. Absent: not registered yet.
  static constexpr const char* email = "email";
  // Text: the last leaderboard code of the remote configuration. Absent: "SYYS".
  static constexpr const char* leaderboard_code = "leaderboard_code";
  // Text: the token the scoreboard gave at registration, which every score of the player's name
  // needs; a secret, masked in the log. Absent: none (a player who never registered).
  static constexpr const char* scoreboard_token = "scoreboard_token";
  // Text: this device's owner secret, 64 hexadecimal digits made at its first registration and
  // sent with each, so that a registration sent again (its answer lost) is answered as the first
  // was; it becomes the player's token. A secret, masked in the log. Absent: none made yet.
  static constexpr const char* owner_secret = "owner_secret";
  // Text: the reports of wrong questions not yet answered by the scoreboard, as a JSON list of
  // objects (oldest first, at most 20), sent again at the next launch. Absent: none waiting.
  static constexpr const char* pending_reports = "pending_reports";

  // Stored as the name and the e-mail address of a player who declined the leaderboard, so that
  // the agreement is not asked again at the start and no score of a play is sent (the
  // leaderboard's "Register" still lets the player join later).
  static constexpr const char* opted_out = protocol::player_name::opted_out;
};
