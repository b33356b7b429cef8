#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/quiz/question.h"

namespace engine {
class app;
}

// The question bank of the current language, built when the game scene starts, and the draws of
// a play's questions from it. It sits on the game scene's controller object.
class question_database : public engine::component {
 public:
  const char* class_name() const override { return "question_database"; }
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  // The bank in its current order; the draws hand out these same records.
  std::vector<std::shared_ptr<Question>> all_questions;

  // Builds the bank of the stored language with its licence texts.
  void build_bank();
  // Gives the first entry with picture number `img` the licence `type`, with a log line.
  void replace_attribute(const std::string& img, const std::string& type);

 protected:
  void awake() override { build_bank(); }
};
