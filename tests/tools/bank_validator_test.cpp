#include "tools/bank_validator/bank_validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/fixtures/scratch_dir.h"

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

// A picture gives its question away when one of the things it shows names the right option and
// no wrong one. Each case is one English entry (the first option is right) and a picture's list.
TEST(bank_validator, a_picture_that_shows_the_right_answer_gives_it_away) {
  struct cse {
    std::vector<std::string> opt;
    std::vector<std::string> shows;
    const char* gives_away;  // the name that does, or nullptr
  } cases[] = {
      {{"Emu", "Ostrich", "Cassowary", "Brolga"}, {"red plains", "emu"}, "emu"},
      // Plurals, accents, case, an article, a hyphen or an apostrophe change nothing.
      {{"Quokka", "Squirrel", "Opossum", "Rabbit"}, {"beach", "quokkas"}, "quokkas"},
      {{"Ferry", "Tram", "Monorail", "Bus"}, {"ferries"}, "ferries"},
      {{"Bus", "Tram", "Ferry", "Train"}, {"buses"}, "buses"},
      {{"M\u0101ori", "Samoans", "Tongans", "Fijians"}, {"maori"}, "maori"},
      {{"The Senate", "The Legislative Council", "The House of Assembly",
        "The Legislative Assembly"},
       {"senate chamber"},
       "senate chamber"},
      {{"Flip-flop sandals", "Sunglasses", "Swimming costumes", "Sausages"},
       {"flip-flops"},
       "flip-flops"},
      {{"K\u2019gari", "Rottnest Island", "Kangaroo Island", "Magnetic Island"},
       {"k'gari"},
       "k'gari"},
      {{"6", "5", "7", "8"}, {"6 stars"}, "6 stars"},
      // A name inside the right option, or the option inside a name.
      {{"Sydney Harbour Bridge", "Story Bridge", "Tasman Bridge", "West Gate Bridge"},
       {"water", "harbour bridge"},
       "harbour bridge"},
      {{"Emu", "Ostrich", "Cassowary", "Brolga"}, {"emu chick"}, "emu chick"},
      {{"Western Australia", "Queensland", "South Australia", "Northern Territory"},
       {"western australia", "ruler"},
       "western australia"},
      // What every option shares, or a wrong option too, singles out none.
      {{"Sydney Harbour Bridge", "Story Bridge", "Tasman Bridge", "West Gate Bridge"},
       {"bridge", "water"},
       nullptr},
      {{"Murray River", "Darling River", "Murrumbidgee River", "Lachlan River"},
       {"river", "canoe"},
       nullptr},
      {{"Western Australia", "Queensland", "South Australia", "Northern Territory"},
       {"australia", "map of australia"},
       nullptr},
      // Part of a word, a longer word or words out of their order are another thing.
      {{"Emu", "Ostrich", "Cassowary", "Brolga"}, {"emulsion", "emus egg"}, "emus egg"},
      {{"Cat", "Dog", "Horse", "Goat"}, {"cattle", "catamaran"}, nullptr},
      {{"Harbour Bridge", "Story Bridge", "Tasman Bridge", "Gate Bridge"},
       {"bridge harbour"},
       nullptr},
      {{"Me", "Us", "Them", "You"}, {"mes"}, nullptr},
      {{"Queensland", "New South Wales", "Victoria", "South Australia"},
       {"maroon jersey"},
       nullptr},
  };
  for (auto& c : cases) {
    const bank_entry e{"17", "Which one?", c.opt, c.opt[0], "https://en.wikipedia.org/wiki/Emu",
                       18};
    EXPECT_EQ(bank_validator::giveaway(e, c.shows), c.gives_away ? c.gives_away : "")
        << c.opt[0] << " / " << c.shows[0];
  }
  // The check names the English entry, its picture's name and the answer; a translation of the
  // entry is judged by the English one.
  bank_validator v;
  v.add_bank(0,
             {{"17",
               "Which bird?",
               {"Emu", "Ostrich", "Cassowary", "Brolga"},
               "Emu",
               "https://en.wikipedia.org/wiki/Emu",
               18}},
             "en.json");
  v.add_bank(2,
             {{"17",
               "Welcher Vogel?",
               {"Großer Emu", "Strauß", "Kasuar", "Brolga"},
               "Großer Emu",
               "https://en.wikipedia.org/wiki/Emu",
               18}},
             "de.json");
  v.set_picture_shows("17", {"emu", "red plains"});
  const auto problems = v.check();
  EXPECT_TRUE(mentions(problems,
                       "en.json:18: image 17: its picture shows \"emu\", which gives away the "
                       "right answer \"Emu\""));
  EXPECT_FALSE(mentions(problems, "de.json:18: image 17: its picture"));
}

// French sets ? ! : ; and the insides of « » off with a narrow no-break space, and with nothing
// else, so that no line starts with a lone mark.
TEST(bank_validator, french_punctuation_takes_a_narrow_no_break_space) {
  const char* before_q = "\"?\" needs a narrow no-break space (U+202F) before it";
  struct cse {
    const char* text;
    const char* refused;  // what the rule says, or nullptr when the text passes
  } cases[] = {
      {"Quel est le plus long cours d\u2019eau d\u2019Australie\u202F?", nullptr},
      {"Que d\u00E9signe le mot \u00AB\u202Fthongs\u202F\u00BB\u202F?", nullptr},
      {"Licence\u202F: CC BY 4.0\u202F; libre\u202F!", nullptr},
      {"Il part \u00E0 10:30, vraiment\u202F?!", nullptr},
      {"Sans ponctuation", nullptr},
      {"Quel est le plus long cours d\u2019eau ?", before_q},
      {"Quel est le plus long cours d\u2019eau?", before_q},
      {"Quel est le plus long cours d\u2019eau\u00A0?", before_q},
      {"Licence : CC BY 4.0", "\":\" needs a narrow no-break space (U+202F) before it"},
      {"Libre\u202F; vraiment ;", "\";\" needs a narrow no-break space (U+202F) before it"},
      {"C\u2019est parti !", "\"!\" needs a narrow no-break space (U+202F) before it"},
      {"Le mot \u00AB thongs\u202F\u00BB",
       "\"\u00AB\" needs a narrow no-break space (U+202F) after it"},
      {"Le mot \u00AB\u202Fthongs \u00BB",
       "\"\u00BB\" needs a narrow no-break space (U+202F) before it"},
      {"Quel cours d\u2019eau \u202F?",
       "another space stands beside a narrow no-break space; it alone must be there"},
  };
  for (auto& c : cases)
    EXPECT_EQ(bank_validator::french_spacing(c.text), c.refused ? c.refused : "") << c.text;
  // Only the French bank follows the rule; the refusal names the file, the line, the entry and
  // which of its texts.
  bank_validator v;
  const bank_entry fr{"5",
                      "Quelle ville ?",
                      {"Brisbane", "Perth\u202F!", "Hobart !", "Darwin"},
                      "Brisbane",
                      "https://en.wikipedia.org/wiki/Brisbane",
                      7};
  v.add_bank(3, {fr}, "fr.json");
  v.add_bank(1, {{"5", "Quelle ville ?", fr.opt, "Brisbane", fr.link, 7}}, "es.json");
  const auto problems = v.check();
  EXPECT_TRUE(mentions(problems, std::string("fr.json:7: image 5: the question: ") + before_q));
  EXPECT_TRUE(mentions(problems, "fr.json:7: image 5: option \"Hobart !\": \"!\" needs"));
  EXPECT_FALSE(mentions(problems, "Perth"));
  EXPECT_FALSE(mentions(problems, "es.json:7: image 5: the question"));
}

// What pictures.json says of each picture is read with it: its `shows` for the check above, and
// its `credit`, which must be one of the two lines and name the emoji font where glyphs are drawn;
// a picture without either is named.
TEST(bank_validator, the_pictures_files_shows_and_credits_are_read_and_checked) {
  fixtures::scratch_dir dir;
  std::filesystem::create_directories(dir / "pictures");
  std::filesystem::create_directories(dir / "questions");
  std::ofstream(dir / "pictures" / "pictures.json") << R"([
{"img": "1", "emoji": ["🏛️"], "credit": "Drawing: Southern Cross, CC BY 4.0; emoji: Noto Color Emoji, SIL OFL 1.1", "shows": ["map of australia"]},
{"img": "2", "credit": "Drawing: Southern Cross, CC BY 4.0", "shows": ["abacus", "6 states"]},
{"img": "3", "emoji": ["📏"], "credit": "Drawing: Southern Cross, CC BY 4.0", "shows": ["ruler"]},
{"img": "4", "credit": "Photo: someone, CC BY-SA 2.0", "shows": "harbour"},
{"img": "5", "shows": ["Story Bridge"]},
{"img": "6"}
]
)";
  std::ofstream(dir / "questions" / "en.json")
      << "[\n"
      << R"({"img": "2", "question": "How many states does Australia have?", "opt": ["5", "6", "7", "8"], "right": "6", "link": "https://en.wikipedia.org/wiki/States_and_territories_of_Australia"})"
      << "\n]\n";
  std::vector<std::string> problems;
  auto v = bank_validator::from_assets(dir.path(), problems);
  const auto file = (dir / "pictures" / "pictures.json").string();
  EXPECT_EQ(
      problems,
      (std::vector<std::string>{
          file + ":4: image 3: it shows emoji glyphs, so its credit must be \"Drawing: "
                 "Southern Cross, CC BY 4.0; emoji: Noto Color Emoji, SIL OFL 1.1\"",
          file + ":5: image 4: shows must be a list of short lowercase names (1 to 40 "
                 "characters)",
          file + ":5: image 4: the credit must be \"Drawing: Southern Cross, CC BY 4.0\" or "
                 "\"Drawing: Southern Cross, CC BY 4.0; emoji: Noto Color Emoji, SIL OFL 1.1\"",
          file + ":6: image 5: shows must be a list of short lowercase names (1 to 40 "
                 "characters)",
          file + ":6: image 5: it has no credit: the credit panel would show the general line",
          file + ":7: image 6: it has no shows: list what the picture shows, so that a picture "
                 "that gives its answer away is found",
          file + ":7: image 6: it has no credit: the credit panel would show the general line",
      }));
  EXPECT_TRUE(mentions(v.check(),
                       ":2: image 2: its picture shows \"6 states\", which gives away "
                       "the right answer \"6\""));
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
