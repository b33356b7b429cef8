#pragma once

#include <string>

#include "engine/fwd.h"

// What each question's picture shows, in words, for a player who cannot see it: the `subject` of
// its entry in pictures/pictures.json (written in English), by picture name. The file is read
// once; a missing or broken one is said once in the log, and the pictures then go without words.
class picture_subjects {
 public:
  // The subject of picture `img` ("10"), or "" when there is none.
  static std::string of(engine::app& a, const std::string& img);
  // The language the subjects are written in.
  static constexpr const char* language = "en";
};
