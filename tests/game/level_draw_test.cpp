#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/json_mapper.h"
#include "engine/prefs/preference_store.h"
#include "game/quiz/question_database.h"
#include "game/quiz/random_array_index_class.h"
#include "tests/engine/test_app.h"

namespace {

// A question_database on a bare scene, its bank filled with n numbered entries.
class level_draw_test : public ::testing::Test {
 protected:
  question_database& database(testing_support::test_app& t, int n) {
    t.app().world().register_scene("S", [](engine::scene& s) { s.create_object("db"); });
    t.app().world().load_scene("S");
    auto& db = t.app().world().active_scene()->objects()[0]->add_component<question_database>();
    db.all_questions.clear();
    for (int i = 0; i < n; ++i)
      db.all_questions.push_back(std::make_shared<Question>("q" + std::to_string(i), "a", "b", "c",
                                                            "d", "a", "link", std::to_string(i + 1),
                                                            "Public Domain"));
    return db;
  }
  static std::vector<std::string> names(const std::vector<std::shared_ptr<Question>>& qs) {
    std::vector<std::string> out;
    for (auto& q : qs) out.push_back(q->img_name);
    return out;
  }
};

TEST_F(level_draw_test, the_permutation_swaps_with_the_whole_array_not_fisher_yates) {
  testing_support::test_app t;
  t.app().random().seed(42);
  // For three positions the whole-array swap makes 27 equally likely runs: permutations 012, 201
  // and 210 come out 4 times each, the other three 5 times each (Fisher-Yates: all alike).
  std::map<std::vector<int>, int> counts;
  const int runs = 27000;
  for (int i = 0; i < runs; ++i) ++counts[RandomArrayIndexClass(3).arr];
  ASSERT_EQ(counts.size(), 6u);
  const std::map<std::vector<int>, int> expected{{{0, 1, 2}, 4}, {{0, 2, 1}, 5}, {{1, 0, 2}, 5},
                                                 {{1, 2, 0}, 5}, {{2, 0, 1}, 4}, {{2, 1, 0}, 4}};
  for (auto& [perm, weight] : expected)
    EXPECT_NEAR(counts[perm], runs / 27 * weight, 300) << perm[0] << perm[1] << perm[2];
  auto big = RandomArrayIndexClass(99).arr;
  std::sort(big.begin(), big.end());
  for (int i = 0; i < 99; ++i) EXPECT_EQ(big[static_cast<std::size_t>(i)], i);
}

TEST_F(level_draw_test, the_first_draw_stores_the_order_once_in_its_json_form) {
  testing_support::test_app t;
  auto& db = database(t, 4);
  EXPECT_FALSE(engine::prefs().has_key("save_index"));
  db.get_question_data(0, 0, true);
  const auto stored = engine::prefs().get_string("save_index");
  RandomArrayIndexClass back;
  ASSERT_TRUE(engine::json_mapper::from_json(stored, back));
  EXPECT_EQ(back.arr.size(), 4u);
  EXPECT_EQ(stored, engine::json_mapper::to_json(back));
  EXPECT_EQ(stored.find(' '), std::string::npos);
  db.all_questions.pop_back();  // a smaller bank later on does not replace it
  db.get_question_data(0, 3, true);
  EXPECT_EQ(engine::prefs().get_string("save_index"), stored);
}

TEST_F(level_draw_test, a_level_reads_its_slice_and_replaces_positions_the_bank_lacks) {
  testing_support::test_app t;
  auto& db = database(t, 5);
  engine::prefs().set_string("save_index", R"({"arr":[4,3,7,9,2,0]})");
  struct cse {
    int start, count;
    std::set<std::string> allowed;
  } cases[] = {
      {0, 2, {"5", "4"}},                 // arr[0], arr[1]
      {4, 2, {"3", "1"}},                 // arr[4], arr[5]
      {2, 2, {"1", "2", "3", "4", "5"}},  // 7 and 9 are past the bank: random positions
      {5, 4, {"1", "2", "3", "4", "5"}},  // past the end of the stored order: random positions
  };
  for (auto& c : cases) {
    auto drawn = db.get_question_data(c.start, c.count, true);
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(c.count));
    for (auto& n : names(drawn)) EXPECT_TRUE(c.allowed.count(n)) << c.start << ": " << n;
  }
  auto first_two = names(db.get_question_data(0, 2, true));
  std::sort(first_two.begin(), first_two.end());
  EXPECT_EQ(first_two, (std::vector<std::string>{"4", "5"}));
  EXPECT_TRUE(db.get_question_data(0, 0, true).empty());
  // The records are the bank's own.
  EXPECT_EQ(db.get_question_data(5, 1, true)[0].get(), db.all_questions[0].get());
}

TEST_F(level_draw_test, an_empty_bank_draws_nothing) {
  testing_support::test_app t;
  auto& db = database(t, 0);
  EXPECT_TRUE(db.get_question_data(0, 10, true).empty());
  EXPECT_TRUE(db.get_random_questions().empty());
}

TEST_F(level_draw_test, the_whole_bank_in_random_order_leaves_the_bank_alone) {
  testing_support::test_app t;
  auto& db = database(t, 30);
  auto before = names(db.all_questions);
  auto drawn = names(db.get_random_questions());
  EXPECT_EQ(names(db.all_questions), before);
  EXPECT_NE(drawn, before);
  std::sort(drawn.begin(), drawn.end());
  std::sort(before.begin(), before.end());
  EXPECT_EQ(drawn, before);
}

TEST_F(level_draw_test, a_second_launch_holds_the_same_questions_in_a_new_order) {
  const fixtures::scratch_dir scratch("sc-device");
  const std::filesystem::path& device = scratch.path();
  std::vector<std::string> first;
  {
    testing_support::test_app t(device);
    t.app().random().seed(1);
    first = names(database(t, 99).get_question_data(20, 10, true));
  }
  testing_support::test_app again(device);
  again.app().random().seed(2);
  auto second = names(database(again, 99).get_question_data(20, 10, true));
  EXPECT_NE(first, second);
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, second);
}

}  // namespace
