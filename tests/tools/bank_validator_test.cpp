#include "tools/bank_validator/bank_validator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool mentions(const std::vector<std::string>& problems, const std::string& text) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(bank_validator, the_real_banks_pass) {
  std::vector<std::string> problems;
  auto v = bank_validator::from_assets(SC_SOURCE_DIR "/assets", problems);
  if (std::filesystem::exists(SC_BUILD_DIR "/assets/img"))
    v.set_rendered_dir(SC_BUILD_DIR "/assets");
  for (auto& p : v.check()) problems.push_back(p);
  for (auto& p : problems) ADD_FAILURE() << p;
}

// Each case breaks one rule in a copy of the real banks and names what the validator must say.
TEST(bank_validator, each_broken_rule_is_reported) {
  std::vector<std::string> read_problems;
  const auto base = bank_validator::from_assets(SC_SOURCE_DIR "/assets", read_problems);
  ASSERT_TRUE(read_problems.empty());
  std::vector<std::vector<bank_entry>> banks;
  for (int l = 0; l < 5; ++l) {
    std::vector<std::string> p;
    banks.push_back(bank_file::read(std::filesystem::path(SC_SOURCE_DIR "/assets/questions") /
                                        (*bank_file::code_of(l) + ".json"),
                                    p));
  }
  struct cse {
    const char* name;
    std::function<void(std::vector<std::vector<bank_entry>>&)> breaks;
    const char* expected;
  } cases[] = {
      {"right answer not an option", [](auto& b) { b[0][5].right = "Nowhere"; },
       "is not an option"},
      {"right answer moved in a translation",
       [](auto& b) { std::swap(b[1][5].opt[0], b[1][5].opt[3]); }, "same position as in English"},
      {"out of order", [](auto& b) { std::swap(b[2][3], b[2][4]); }, "out of ascending order"},
      {"an entry too many", [](auto& b) { b[3].push_back(b[3].back()); }, "needs 97 entries"},
      {"a number that must be missing", [](auto& b) { b[2][40].img = "42"; },
       "must be missing from the German bank"},
      {"question too long", [](auto& b) { b[0][7].question = std::string(191, 'x'); },
       "1 to 190 characters"},
      {"option on two lines", [](auto& b) { b[4][7].opt[1] = "a\nb"; }, "1 to 49 characters"},
      {"wrong option containing the answer",
       [](auto& b) {
         b[0][9].opt[(b[0][9].opt[0] == b[0][9].right) ? 1 : 0] = b[0][9].right + " Road";
       },
       "would count as right"},
      {"duplicate question", [](auto& b) { b[1][11].question = b[1][10].question; },
       "the same question stands twice"},
      {"fixed entry translated", [](auto& b) { b[3][0].opt[0] = "Sydnée"; }, "same as in English"},
      {"fixed German options", [](auto& b) { b[2][75].opt[0] = "Hörnchen"; },
       "image 81 must have its fixed options"},
      {"not an English article", [](auto& b) { b[0][2].link = "https://example.org/x"; },
       "English Wikipedia"},
  };
  for (auto& c : cases) {
    auto copy = banks;
    c.breaks(copy);
    bank_validator v;
    for (int l = 0; l < 5; ++l)
      v.add_bank(l, copy[static_cast<std::size_t>(l)], "bank" + std::to_string(l));
    std::vector<std::string> images;
    for (int n = 1; n <= 104; ++n) images.push_back(std::to_string(n));
    v.set_picture_descriptions(images);
    auto problems = v.check();
    EXPECT_TRUE(mentions(problems, c.expected)) << c.name;
  }
}

// A player must not read the right answer off its question, nor pick it for being by far the
// longest option. Each case is one entry; near-misses stand beside the faults they resemble.
TEST(bank_validator, a_right_answer_given_away_by_its_question_or_its_length_is_refused) {
  const char* word = "stands word for word in the question";
  const char* length = "more than twice as long as every other option";
  struct cse {
    const char* question;
    std::vector<std::string> opt;  // the first one is right
    const char* refused;           // the rule that must refuse it, or nullptr when it passes
  } cases[] = {
      {"Which bird, taller than an emu, is Australia's tallest?",
       {"Emu", "Brolga", "Ibis", "Jabiru"},
       word},
      {"How many of Australia's 6, 7 or 8 regions are states?", {"6", "5", "7", "8"}, word},
      {"Which band is AC/DC's rival?", {"AC/DC", "INXS", "Midnight Oil", "Cold Chisel"}, word},
      {"In Australia, what are \u2018thongs\u2019?", {"Thongs", "Sandals", "Shorts", "Hats"}, word},
      {"Who are the Ma\u0304ori?", {"M\u0101ori", "Samoans", "Tongans", "Fijians"}, word},
      {"Where was the 132-year streak broken?", {"132", "100", "150", "88"}, word},
      // Part of a longer word or number is no give-away.
      {"Which of these birds are emus?", {"Emu", "Brolga", "Ibis", "Jabiru"}, nullptr},
      {"Which Queensland city hosts the 2032 Games?", {"Queen", "King", "Duke", "Earl"}, nullptr},
      {"Which digit ends 1.6 and 2,006?", {"6", "5", "7", "8"}, nullptr},
      {"Which digit begins 3,5 and 3.25?", {"5", "2", "3", "4"}, nullptr},
      {"NAIDOC Week celebrates which peoples?",
       {"Aboriginal and Torres Strait Islander peoples", "M\u0101ori peoples", "Pacific Islanders",
        "European settlers"},
       length},
      // Twice as long is still fair, and one option of about the same length is enough.
      {"Which one is right?", {"Tamaki Maori", "Sydney", "Hobart", "Darwin"}, nullptr},
      {"Which peoples?",
       {"Aboriginal and Torres Strait Islander peoples", "M\u0101ori peoples", "Pacific peoples",
        "Convicts and early free settlers"},
       nullptr},
      // Characters, not bytes: 12 characters in 14 bytes against options of 6.
      {"Which one is right?", {"T\u0101maki M\u0101ori", "Sydney", "Hobart", "Darwin"}, nullptr},
      {"Which one is right?", {"T\u0101maki M\u0101oris", "Sydney", "Hobart", "Darwin"}, length},
  };
  for (auto& c : cases) {
    bank_entry e{"5", c.question, c.opt, c.opt[0], "https://en.wikipedia.org/wiki/Brisbane", 7};
    bank_validator v;
    v.add_bank(0, {e}, "en.json");
    const auto problems = v.check();
    for (const char* rule : {word, length})
      EXPECT_EQ(mentions(problems, rule), c.refused == rule) << c.question << " / " << c.opt[0];
  }
  // The refusal names the file, the line, the entry and the rule.
  bank_validator v;
  v.add_bank(0,
             {{"5",
               "Emu or not?",
               {"Emu", "Ibis", "Brolga", "Jabiru"},
               "Emu",
               "https://en.wikipedia.org/wiki/Emu",
               7}},
             "en.json");
  EXPECT_TRUE(mentions(
      v.check(),
      "en.json:7: image 5: the right answer \"Emu\" stands word for word in the question"));
}

TEST(bank_validator, a_picture_is_needed_for_every_number) {
  std::vector<std::string> p;
  bank_validator v;
  v.add_bank(0, bank_file::read(SC_SOURCE_DIR "/assets/questions/en.json", p), "en");
  v.set_picture_descriptions({"1", "2"});
  auto problems = v.check();
  EXPECT_TRUE(mentions(problems, "image 3 has no picture description"));
  EXPECT_FALSE(mentions(problems, "image 2 has no picture description"));
}

TEST(bank_file, malformed_entries_are_reported_with_their_line_and_skipped) {
  std::vector<std::string> problems;
  auto entries = bank_file::parse(R"([
{"img": "1", "question": "Q?", "opt": ["a", "b", "c", "d"], "right": "a", "link": "https://en.wikipedia.org/wiki/A"},
{"img": "2", "question": "Q?", "opt": ["a", "b"], "right": "a", "link": "x"},
{"img": 3}
])",
                                  "test.json", problems);
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "test.json:3: image 2 needs four option texts; skipped");
  EXPECT_EQ(problems[1],
            "test.json:4: an entry needs the texts img, question, right and link; skipped");
  bank_file::parse("{", "broken.json", problems);
  EXPECT_EQ(problems.back(), "broken.json:1: not a JSON array of questions");
}

}  // namespace
