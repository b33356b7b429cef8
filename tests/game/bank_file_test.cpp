// A bank file with a broken line keeps every other entry of its language.
#include "game/content/bank_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string entry1 =
    R"({"img": "1", "question": "Q1?", "opt": ["a", "b", "c", "d"], "right": "a", "link": "x"})";
const std::string entry3 =
    R"({"img": "3", "question": "Q3?", "opt": ["a", "b", "c", "d"], "right": "b", "link": "x"})";

struct broken_case {
  const char* name;
  std::string line;  // what stands between entries 1 and 3, on line 3
};

// Failures name the row.
void PrintTo(const broken_case& c, std::ostream* os) {
  *os << c.name;
}

class bank_file_broken_line : public ::testing::TestWithParam<broken_case> {};

TEST_P(bank_file_broken_line, is_skipped_with_its_file_and_line_and_the_rest_stays) {
  std::vector<std::string> problems;
  const auto entries = bank_file::parse(
      "[\n" + entry1 + ",\n" + GetParam().line + "\n" + entry3 + "\n]\n", "de.json", problems);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].img, "1");
  EXPECT_EQ(entries[1].img, "3");
  EXPECT_EQ(entries[1].line, 4);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("de.json:3: ", 0), 0u) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(
    lines, bank_file_broken_line,
    ::testing::Values(
        broken_case{
            "unclosed_brace",
            R"({"img": "2", "question": "Q2?", "opt": ["a", "b", "c", "d"], "right": "a",)"},
        broken_case{
            "unescaped_quote",
            R"({"img": "2", "question": "the "Q"?", "opt": ["a", "b", "c", "d"], "right": "a", "link": "x"},)"},
        broken_case{"stray_text", "oops"},
        broken_case{"wrong_shape", R"({"img": "2", "opt": ["a"]},)"}),
    [](const auto& row) { return std::string(row.param.name); });

// A file that is no array of entries at all costs its language, and the message names the line
// where it stops being JSON.
TEST(bank_file_damaged, names_the_line_where_the_damage_starts) {
  struct damaged {
    const char* text;
    const char* said;
  };
  for (const auto& c : {damaged{"\n\nPK\x03\x04 zipped", "de.json:3: "}, damaged{"", "de.json:1: "},
                        damaged{"{\"img\": \"1\",\n\"question\": \"Q?\"}\n", "de.json:1: "},
                        damaged{"{\"img\": \"1\",\n\"question\": \"Q?\"\n", "de.json:3: "}}) {
    std::vector<std::string> problems;
    EXPECT_TRUE(bank_file::parse(c.text, "de.json", problems).empty());
    ASSERT_EQ(problems.size(), 1u) << c.said;
    EXPECT_EQ(problems[0], std::string(c.said) + "not a JSON array of questions");
  }
}

}  // namespace
