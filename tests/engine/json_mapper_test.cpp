#include "engine/core/json_mapper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct permutation {
  std::vector<int> arr;
  void describe(engine::field_list& f) { f.add("arr", arr); }
};

struct nested {
  std::string title = "t";
  bool on = false;
  float ratio = 0;
  permutation order;
  void describe(engine::field_list& f) {
    f.add("title", title);
    f.add("on", on);
    f.add("ratio", ratio);
    f.add("order", order);
  }
};

TEST(json_mapper, writes_compact_json_by_member_name) {
  permutation p{{2, 0, 3, 1}};
  EXPECT_EQ(engine::json_mapper::to_json(p), R"({"arr":[2,0,3,1]})");
}

TEST(json_mapper, round_trips_nested_records) {
  nested n{"quiz", true, 0.25f, {{4, 5}}};
  auto text = engine::json_mapper::to_json(n);
  nested back;
  ASSERT_TRUE(engine::json_mapper::from_json(text, back));
  EXPECT_EQ(back.title, "quiz");
  EXPECT_TRUE(back.on);
  EXPECT_FLOAT_EQ(back.ratio, 0.25f);
  EXPECT_EQ(back.order.arr, (std::vector<int>{4, 5}));
}

TEST(json_mapper, bad_input_fails_and_leaves_the_record_alone) {
  struct cse {
    const char* text;
  } cases[] = {{"not json"}, {R"({"arr":"2,0"})"}, {R"({"arr":[1,"x"]})"}, {R"([1,2])"}};
  for (auto& c : cases) {
    permutation p{{9}};
    std::string error;
    EXPECT_FALSE(engine::json_mapper::from_json(c.text, p, &error)) << c.text;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(p.arr, std::vector<int>{9}) << c.text;
  }
}

TEST(json_mapper, a_number_its_member_cannot_hold_fails_the_read) {
  struct cse {
    const char* text;
    bool read;
  } cases[] = {
      {R"({"order":{"arr":[2147483647,-2147483648]},"ratio":3.4e38})", true},
      {R"({"order":{"arr":[2147483648]}})", false},
      {R"({"order":{"arr":[-2147483649]}})", false},
      {R"({"order":{"arr":[18446744073709551615]}})", false},
      {R"({"ratio":1e300})", false},
      {R"({"ratio":-1e39})", false},
  };
  for (auto& c : cases) {
    nested n;
    std::string error;
    EXPECT_EQ(engine::json_mapper::from_json(c.text, n, &error), c.read) << c.text;
    if (!c.read) {
      EXPECT_TRUE(n.order.arr.empty()) << c.text;
    }
  }
}

TEST(json_mapper, missing_members_keep_their_values) {
  nested n;
  ASSERT_TRUE(engine::json_mapper::from_json(R"({"on":true,"extra":1})", n));
  EXPECT_EQ(n.title, "t");
  EXPECT_TRUE(n.on);
}

}  // namespace
