#include "app/scenario/case_table.h"

#include <gtest/gtest.h>

namespace {

using scenario::case_table;

std::string error_of(const std::string& text) {
  scenario::table_error e;
  auto t = case_table::parse(text, "T.cases", &e);
  if (t) return "parsed";
  return e.file + ":" + std::to_string(e.line) + ": " + e.reason;
}

TEST(case_table, reads_the_header_and_one_row_per_run_with_cells_as_written) {
  scenario::table_error e;
  auto t = case_table::parse(
      "# languages\n"
      "language  index  heading\n"
      "\n"
      "english   0      \"Game Over\"\n"
      "  french  3      \"Fin \\\"du\\\" jeu\\nencore\"\n",
      "T.cases", &e);
  ASSERT_TRUE(t) << e.reason;
  EXPECT_EQ(t->placeholders(), (std::vector<std::string>{"language", "index", "heading"}));
  ASSERT_EQ(t->rows().size(), 2u);
  EXPECT_EQ(t->rows()[1].name, "french");
  EXPECT_EQ(t->rows()[1].line, 5);
  EXPECT_EQ(t->rows()[1].cells,
            (std::vector<std::string>{"french", "3", "\"Fin \\\"du\\\" jeu\\nencore\""}));
  EXPECT_EQ(t->find("english"), &t->rows()[0]);
  EXPECT_EQ(t->find("german"), nullptr);
}

TEST(case_table, a_bad_cases_file_is_refused_naming_its_file_and_line) {
  struct cse {
    const char* text;
    const char* error;
  } cases[] = {
      {"a b c\nx 1 2\ny 1\n", "T.cases:3: the row has 2 cells, the header 3 (a, b, c)"},
      {"a b\n# row\nx 1 2\n", "T.cases:3: the row has 3 cells, the header 2 (a, b)"},
      {"a b\nx \"open\n", "T.cases:2: a quoted cell is not closed"},
      {"a b\n\"x y\" 1\n",
       "T.cases:2: a row is named by its first cell, with letters, digits, - and _, found \"x y\""},
      {"a b\nx 1\nx 2\n", "T.cases:3: a row named x comes earlier, at line 2"},
      {"a b a\n", "T.cases:1: the placeholder a is named twice"},
      {"a <<b>>\n", "T.cases:1: a placeholder is named with letters, digits, - and _, found <<b>>"},
      {"# only a comment\n\n", "T.cases:2: no header line naming the placeholders"},
      {"a b\n", "T.cases:1: the table has no rows"},
  };
  for (auto& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
}

TEST(case_table, fills_each_placeholder_with_the_row_and_names_an_unknown_one) {
  auto t = case_table::parse("name n text\nx 3 \"a b\"\n", "T.cases", nullptr);
  ASSERT_TRUE(t);
  const auto& row = t->rows()[0];
  EXPECT_EQ(t->fill("press p.add <<n>> then <<n>>", row), "press p.add 3 then 3");
  EXPECT_EQ(t->fill("expect text name:<<name>> <<text>>", row), "expect text name:x \"a b\"");
  EXPECT_EQ(t->fill("expect log \"<<n>>\"", row), "expect log \"3\"");
  EXPECT_EQ(t->fill("expect text x \"<< n >> <<\"", row), "expect text x \"<< n >> <<\"");

  EXPECT_FALSE(t->check({"# <<comment>> is skipped", "wait <<n>>"}, "T.scenario"));
  auto bad = t->check({"load X", "", "expect text x <<txt>>"}, "T.scenario");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->file, "T.scenario");
  EXPECT_EQ(bad->line, 3);
  EXPECT_EQ(bad->reason, "unknown placeholder <<txt>>; T.cases names name, n, text");
}

TEST(case_table, a_table_sits_beside_its_scenario_file) {
  EXPECT_EQ(case_table::beside("tests/quiz/lost.scenario"), "tests/quiz/lost.cases");
  scenario::table_error e;
  EXPECT_FALSE(case_table::load("/nonexistent/x.cases", &e));
  EXPECT_EQ(e.reason, "cannot be read");
}

}  // namespace
