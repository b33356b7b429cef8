#pragma once

#include <string>

// The texts of a play's result panel in the six languages, exactly as the game shows them.
class result_texts {
 public:
  struct lost_texts {
    std::string prefix, suffix, replay, game_over, time_out;
  };
  struct won_texts {
    std::string clear, home, opening, middle;
  };
  // Null for a language index outside 0 to 5: the labels then keep the scene's texts.
  static const lost_texts* lost(int language);
  static const won_texts* won(int language);
  // The rating word for a percentage of right answers.
  static std::string rating(int language, float percent);
};
