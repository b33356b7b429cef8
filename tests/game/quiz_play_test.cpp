#include "game/quiz/quiz_play.h"

#include <gtest/gtest.h>

namespace {

using pick = quiz_play::pick_result;
using ending = quiz_play::ending;

const std::array<std::string, 4> options = {"Perth", "Sydney", "Hobart", "Darwin"};

// A play of `total` questions with `right` of them answered right and the next one on screen;
// before the right answers, `wrong` wrong picks (at most three a question).
quiz_play play_after(int right, int total = 10, int level = 3, bool extra = false, int wrong = 0) {
  quiz_play p(total, level, extra);
  p.show_question();
  for (int i = 0; i < right; ++i) {
    for (int option : {0, 1, 3})
      if (wrong > 0 &&
          p.pick(option, options[static_cast<std::size_t>(option)], "Hobart") == pick::wrong)
        --wrong;
    EXPECT_EQ(p.pick(2, options[2], "Hobart"), pick::right);
    EXPECT_EQ(p.advance(), quiz_play::after_answer::next_question);
    p.show_question();
  }
  return p;
}

// Eight right answers make an early end a win, whether the last life or the clock ends the play;
// seven do not.
TEST(quiz_play, the_rule_of_eight_decides_an_early_end) {
  struct row {
    int right;
    bool by_clock;
    ending expected;
  };
  for (const row& r :
       {row{7, false, ending::lost}, row{8, false, ending::won}, row{7, true, ending::timed_out},
        row{8, true, ending::won}, row{0, true, ending::timed_out}}) {
    SCOPED_TRACE(testing::Message() << r.right << " right, by clock " << r.by_clock);
    if (r.by_clock) {
      auto p = play_after(r.right, 12);
      EXPECT_EQ(p.time_out(), r.expected);
    }
    // All lives but one lost on the questions before, the last on this one.
    auto p = play_after(r.right, 12, 3, false, quiz_play::starting_lives - 1);
    if (r.by_clock) {
      EXPECT_EQ(p.time_out(), r.expected);
    } else {
      EXPECT_EQ(p.lives(), 1);
      EXPECT_EQ(p.pick(0, options[0], "Hobart"), pick::out_of_lives);
    }
    EXPECT_EQ(p.current_ending(), r.expected);
    EXPECT_EQ(p.goes_to_next_level(), r.expected == ending::won);
    EXPECT_EQ(p.pick(2, options[2], "Hobart"), pick::ignored) << "the play is over";
  }
}

// A right answer counts once however often it is picked again, and only once its result is seen;
// a wrong option costs a life once.
TEST(quiz_play, each_answer_counts_once) {
  quiz_play p(10, 1, false);
  EXPECT_EQ(p.pick(2, options[2], "Hobart"), pick::ignored) << "no question yet";
  p.show_question();
  EXPECT_EQ(p.pick(0, options[0], "Hobart"), pick::wrong);
  EXPECT_EQ(p.pick(0, options[0], "Hobart"), pick::ignored);
  EXPECT_TRUE(p.tried(0));
  EXPECT_EQ(p.lives(), 6);
  EXPECT_EQ(p.pick(2, options[2], "Hobart"), pick::right);
  EXPECT_EQ(p.pick(2, options[2], "Hobart"), pick::ignored);
  EXPECT_EQ(p.pick(1, options[1], "Hobart"), pick::ignored);
  EXPECT_EQ(p.right_answers(), 0);
  EXPECT_EQ(p.advance(), quiz_play::after_answer::next_question);
  EXPECT_EQ(p.advance(), quiz_play::after_answer::next_question);
  EXPECT_EQ(p.right_answers(), 1);
  p.show_question();
  EXPECT_FALSE(p.tried(0)) << "a new question starts untried";
  EXPECT_EQ(p.question_number(), 2);
}

// A right answer still waiting for its result when the clock runs out counts when its result
// comes; a revive goes on from there.
TEST(quiz_play, a_pending_answer_counts_though_the_clock_ran_out) {
  auto p = play_after(3);
  EXPECT_EQ(p.pick(2, options[2], "Hobart"), pick::right);
  EXPECT_EQ(p.time_out(), ending::timed_out);
  EXPECT_EQ(p.pick(2, options[2], "Hobart"), pick::ignored);
  p.advance();
  EXPECT_EQ(p.right_answers(), 4);
  p.show_question();
  p.revive();
  EXPECT_EQ(p.current_ending(), ending::none);
  EXPECT_EQ(p.pick(2, options[2], "Hobart"), pick::right)
      << "after a revive the same question is answered";
}

// The option holds the right answer when its text, spaces aside, contains the right option's.
TEST(quiz_play, the_right_option_is_found_by_the_banks_rule) {
  EXPECT_TRUE(quiz_play::is_right("New South Wales", "New South Wales"));
  EXPECT_TRUE(quiz_play::is_right("NewSouth Wales Rail", "New South Wales"));
  EXPECT_FALSE(quiz_play::is_right("Victoria", "New South Wales"));
  EXPECT_FALSE(quiz_play::is_right("new south wales", "New South Wales"));
}

// The last question answered right wins; only a win of the highest unlocked, ordinary level opens
// the next one.
TEST(quiz_play, a_won_play_opens_the_next_level_only_from_the_highest_unlocked) {
  struct row {
    int level, unlocked;
    bool extra, opens;
  };
  for (const row& r : {row{3, 3, false, true}, row{2, 3, false, false}, row{3, 3, true, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << r.level << " of " << r.unlocked);
    auto p = play_after(1, 2, r.level, r.extra);
    EXPECT_FALSE(p.next_level_unlocked(r.unlocked)) << "not before the end";
    EXPECT_EQ(p.pick(2, options[2], "Hobart"), pick::right);
    EXPECT_EQ(p.advance(), quiz_play::after_answer::won);
    EXPECT_EQ(p.next_level_unlocked(r.unlocked), r.opens);
    EXPECT_FLOAT_EQ(p.percent_right(), 100.0f);
  }
}

}  // namespace
