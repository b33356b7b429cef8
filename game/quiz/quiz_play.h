#pragma once

#include <array>
#include <string>

// One play's rules, apart from any screen: which option is the right one, what a wrong one costs,
// when the play ends early and how (the rule of eight), what follows a right answer, and whether a
// win opens the next level. The game controller shows what this decides; nothing here reads a
// colour or a label, so the screen's words can change (or be translated) without changing a rule.
class quiz_play {
 public:
  static constexpr int starting_lives = 7;
  // With this many questions answered right, an early end (the last life, the clock) is a win.
  static constexpr int right_answers_for_early_win = 8;

  enum class pick_result {
    ignored,  // nothing asked, the answer already given, the play over, or an option tried before
    right,    // locked until advance()
    wrong,    // a life lost; the play goes on
    out_of_lives,  // the last life lost: the play has ended (see ending())
  };
  enum class ending { none, won, lost, timed_out };
  enum class after_answer { next_question, won };

  // What the play has counted. The game controller shows these under the names its scenes and
  // scenarios know, so a scenario reads (or sets) the model itself.
  struct tally {
    int total_questions = 0;
    int question_count = 0;  // the number of the question on screen, from 1; 0 before the first
    float correct_ans = 0;
    int lives = starting_lives;
  };

  quiz_play() = default;
  quiz_play(int total_questions, int level, bool extra_level);

  // The next question comes on screen.
  void show_question();
  // The player picks the option shown at `option` (0 to 3), which reads `text`; the question's
  // right option is `right_option`. Both as they are at the moment of the pick.
  pick_result pick(int option, const std::string& text, const std::string& right_option);
  // The clock ran out: the play ends, won early or timed out.
  ending time_out();
  // A right answer's result has been seen: it counts (also when the clock ran out meanwhile), and
  // the play goes on or is won.
  after_answer advance();
  // A revive after a time-out: the play goes on with the same question.
  void revive();

  // Whether an option reading `text` is the right answer by the bank's rule: spaces aside, it
  // contains the right option's text.
  static bool is_right(const std::string& text, const std::string& right_option);
  bool tried(int option) const;
  // The won play opens the next level: it was the highest unlocked one and not an extra level.
  bool next_level_unlocked(int unlocked_level) const;
  // After this ending, the result's button goes on to the next level (else it plays again).
  bool goes_to_next_level() const { return ending_ == ending::won; }

  int right_answers() const { return static_cast<int>(counts_.correct_ans); }
  int lives() const { return counts_.lives; }
  int question_number() const { return counts_.question_count; }
  int total_questions() const { return counts_.total_questions; }
  // A bank shorter than the play makes a shorter play.
  void shorten_to(int total) { counts_.total_questions = total < 0 ? 0 : total; }
  tally& counts() { return counts_; }
  bool answer_pending() const { return answered_; }
  ending current_ending() const { return ending_; }
  // The score of a won play in percent of its questions.
  float percent_right() const;

 private:
  // An early end: a win with eight right answers, else the given loss.
  ending end_early(ending loss);

  tally counts_;
  int level_ = 0;
  bool extra_ = false;
  bool answered_ = false;
  ending ending_ = ending::none;
  std::array<bool, 4> tried_{};
};
