#include "game/quiz/quiz_play.h"

#include "engine/core/text_util.h"

quiz_play::quiz_play(int total_questions, int level, bool extra_level)
    : total_(total_questions < 0 ? 0 : total_questions), level_(level), extra_(extra_level) {}

void quiz_play::show_question(const std::array<std::string, 4>& options,
                              const std::string& right_option) {
  options_ = options;
  right_option_ = right_option;
  tried_ = {};
  answered_ = false;
  ++shown_;
}

bool quiz_play::is_right(int option) const {
  if (option < 0 || option > 3) return false;
  const auto picked = engine::text_util::without_spaces(options_[static_cast<std::size_t>(option)]);
  return picked.find(engine::text_util::without_spaces(right_option_)) != std::string::npos;
}

bool quiz_play::tried(int option) const {
  return option >= 0 && option <= 3 && tried_[static_cast<std::size_t>(option)];
}

quiz_play::pick_result quiz_play::pick(int option) {
  if (option < 0 || option > 3 || shown_ == 0 || answered_ || ending_ != ending::none ||
      tried(option))
    return pick_result::ignored;
  if (is_right(option)) {
    answered_ = true;
    return pick_result::right;
  }
  tried_[static_cast<std::size_t>(option)] = true;
  if (--lives_ > 0) return pick_result::wrong;
  lives_ = 0;
  end_early(ending::lost);
  return pick_result::out_of_lives;
}

quiz_play::ending quiz_play::time_out() {
  if (ending_ != ending::none) return ending_;
  // A right answer still on its way to its result does not count: the clock ended the play first.
  answered_ = false;
  return end_early(ending::timed_out);
}

quiz_play::ending quiz_play::end_early(ending loss) {
  // On question n, n - 1 questions have been answered right.
  ending_ = shown_ - 1 >= right_answers_for_early_win ? ending::won : loss;
  return ending_;
}

quiz_play::after_answer quiz_play::advance() {
  if (!answered_) return ending_ == ending::won ? after_answer::won : after_answer::next_question;
  answered_ = false;
  ++right_;
  if (shown_ < total_) return after_answer::next_question;
  ending_ = ending::won;
  return after_answer::won;
}

void quiz_play::revive() {
  if (ending_ == ending::timed_out) ending_ = ending::none;
}

bool quiz_play::next_level_unlocked(int unlocked_level) const {
  return ending_ == ending::won && !extra_ && level_ == unlocked_level;
}

float quiz_play::percent_right() const {
  return total_ > 0 ? static_cast<float>(right_) / static_cast<float>(total_) * 100.0f : 0.0f;
}
