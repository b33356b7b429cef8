/*
 * Keeps the score and the ending of one play. Each question starts with show_question(); pick()
 * then takes options until one is right, and advance() counts that answer and lets the play go on
 * or be won. Lives carry over from question to question, and the last one lost ends the play
 * through the same rule as the clock.
 */
#include "game/quiz/quiz_play.h"

#include "engine/core/text_util.h"

quiz_play::quiz_play(int total_questions, int level, bool extra_level)
    : level_(level), extra_(extra_level) {
  counts_.total_questions = total_questions < 0 ? 0 : total_questions;
}

void quiz_play::show_question() {
  tried_ = {};
  answered_ = false;
  ++counts_.question_count;
}

bool quiz_play::is_right(const std::string& text, const std::string& right_option) {
  return engine::text_util::without_spaces(text).find(
             engine::text_util::without_spaces(right_option)) != std::string::npos;
}

bool quiz_play::tried(int option) const {
  return option >= 0 && option <= 3 && tried_[static_cast<std::size_t>(option)];
}

quiz_play::pick_result quiz_play::pick(int option, const std::string& text,
                                       const std::string& right_option) {
  if (option < 0 || option > 3 || counts_.question_count == 0 || answered_ ||
      ending_ != ending::none || tried(option))
    return pick_result::ignored;
  if (is_right(text, right_option)) {
    answered_ = true;
    return pick_result::right;
  }
  tried_[static_cast<std::size_t>(option)] = true;
  if (--counts_.lives > 0) return pick_result::wrong;
  // The tally can be set from outside through counts(), so a pick made at 0 lives would otherwise
  // leave -1.
  counts_.lives = 0;
  end_early(ending::lost);
  return pick_result::out_of_lives;
}

quiz_play::ending quiz_play::time_out() {
  if (ending_ != ending::none) return ending_;
  // A right answer on its way to its result still counts when its result comes.
  return end_early(ending::timed_out);
}

// An end on question 9 has 8 right answers behind it and is a win; on question 8 there are 7, and
// the given loss stands.
quiz_play::ending quiz_play::end_early(ending loss) {
  // On question n, n - 1 questions have been answered right.
  ending_ = counts_.question_count - 1 >= right_answers_for_early_win ? ending::won : loss;
  return ending_;
}

quiz_play::after_answer quiz_play::advance() {
  // With no answer pending nothing is counted, so a repeated call cannot score one answer twice.
  if (!answered_) return ending_ == ending::won ? after_answer::won : after_answer::next_question;
  answered_ = false;
  counts_.correct_ans += 1;
  if (counts_.question_count < counts_.total_questions) return after_answer::next_question;
  // Replaces a time-out that came while the last answer was pending.
  ending_ = ending::won;
  return after_answer::won;
}

void quiz_play::revive() {
  // Only a time-out is undone; tried options and lives stay as they were.
  if (ending_ == ending::timed_out) ending_ = ending::none;
}

bool quiz_play::next_level_unlocked(int unlocked_level) const {
  return ending_ == ending::won && !extra_ && level_ == unlocked_level;
}

float quiz_play::percent_right() const {
  // In single precision, as the result has always been worked out.
  return counts_.total_questions > 0
             ? counts_.correct_ans / static_cast<float>(counts_.total_questions) * 100.0f
             : 0.0f;
}
