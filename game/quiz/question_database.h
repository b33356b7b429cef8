#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/content/picture_credits.h"
#include "game/quiz/question.h"
#include "game/quiz/random_array_index_class.h"

#include "engine/fwd.h"

// The question bank of the current language (English for a language without one), built when the
// game scene starts with the pictures' own credits, and the draws of a play's questions from it.
// It sits on the game scene's controller object.
class question_database : public engine::component {
 public:
  SC_COMPONENT(question_database)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  // The bank in its current order; the draws hand out these same records.
  std::vector<std::shared_ptr<Question>> all_questions;

  // Builds the bank of the stored language with its licence texts, and reads the pictures'
  // credits. A bank whose file is still on its way (the browser fetches the banks of the languages
  // it did not download first) is built once it comes: bank_ready says when.
  void build_bank();
  // True once the bank is built, or its file could not be had (the bank is then empty).
  bool bank_ready();
  // What the credit panel says of picture `img`: its own credit line from the pictures file, or,
  // for a picture that has none, the pictures' general credit (the setting
  // picture_credit_fallback), with one log line for that picture saying why.
  std::string picture_credit(const std::string& img);
  // Gives the first entry with picture number `img` the licence `type`, with a log line.
  void replace_attribute(const std::string& img, const std::string& type);

  // The questions of a numbered level: `count` positions of the stored permutation from `start`,
  // in a new random order. Makes and stores the permutation on the first call of an installation.
  std::vector<std::shared_ptr<Question>> get_question_data(int start, int count, bool all);
  // The whole bank in a random order (levels 10 and up); the bank keeps its own order.
  std::vector<std::shared_ptr<Question>> get_random_questions();

 protected:
  void awake() override { build_bank(); }

 private:
  // Loads the stored permutation, or makes and stores one from the bank as it is now.
  void load_or_make_permutation();
  void build_bank(bool ask_for_file);
  RandomArrayIndexClass randomarrayindexclass;
  picture_credits credits;
  // The pictures whose missing credit the log has heard of in this scene.
  std::set<std::string> credits_reported;
  bool bank_coming_ = false;
};
