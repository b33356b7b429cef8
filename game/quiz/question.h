#pragma once

#include <array>
#include <string>

#include "engine/core/field_ref.h"

// One quiz question: its text, four options, the right answer, the picture's name, the picture's
// source page and its licence text. The bank's records are shared with the lists that the draws
// hand out, so a change made while a question is shown stays with the record.
class Question {
 public:
  Question() = default;
  // A question without a source page or licence (the single-question formatter writes these).
  Question(std::string q, std::string o1, std::string o2, std::string o3, std::string o4,
           std::string right, std::string img, bool all);
  // A bank entry: the source page comes before the picture's name.
  Question(std::string q, std::string o1, std::string o2, std::string o3, std::string o4,
           std::string right, std::string link, std::string img, std::string domain);

  std::string question;
  std::array<std::string, 4> opt;
  std::string right_opt;
  std::string img_name;
  bool all_question = false;
  std::string link;
  std::string content_type;

  void describe(engine::field_list& f);
  bool operator==(const Question&) const = default;
};
