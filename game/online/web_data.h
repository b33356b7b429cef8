#pragma once

#include <string>

#include "engine/core/field_ref.h"

// The remote configuration document: the scoreboard's credentials and name, the winners text and
// the leaderboard code, read from a JSON object by member name.
struct WebData {
  std::string leaderboard_code;
  std::string winners;
  std::string api;
  std::string secret;
  std::string ld_name;

  void describe(engine::field_list& f) {
    f.add("leaderboard_code", leaderboard_code);
    f.add("winners", winners);
    f.add("api", api);
    f.add("secret", secret);
    f.add("ld_name", ld_name);
  }
};
