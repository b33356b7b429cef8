// The pictures file gives each picture its own credit line; a line that is missing or unusable
// leaves that picture without one, and says where.
#include "game/content/picture_credits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* kOurs = "Drawing: Southern Cross, CC BY 4.0";
const char* kWithGlyphs =
    "Drawing: Southern Cross, CC BY 4.0; emoji: Noto Color Emoji, SIL OFL 1.1";

TEST(picture_credits, each_picture_answers_with_its_own_line_or_the_reason_it_has_none) {
  std::vector<std::string> problems;
  const auto credits = picture_credits::parse(R"([
{"img": "10", "credit": "Drawing: Southern Cross, CC BY 4.0", "shows": ["uluru"]},
{"img": "12", "credit": "Drawing: Southern Cross, CC BY 4.0; emoji: Noto Color Emoji, SIL OFL 1.1"},
{"img": "13", "background": "parchment"},
{"img": "14", "credit": 7},
{"img": "15", "credit": "two\nlines"},
{"credit": "whose?"},
{"img": "16", "credit": ""}
]
)",
                                              "pictures.json", problems);
  // Pictures 14, 15 and 16 have a credit that cannot be used, yet their reason reads like that of
  // picture 13, which has none; what was wrong with the value is told in problems alone.
  struct row {
    const char* img;
    const char* credit;  // nullptr: none, and `why` says so
    const char* why;
  } rows[] = {
      {"10", kOurs, ""},
      {"12", kWithGlyphs, ""},
      {"13", nullptr, "pictures.json:4: picture 13 has no credit"},
      {"14", nullptr, "pictures.json:5: picture 14 has no credit"},
      {"15", nullptr, "pictures.json:6: picture 15 has no credit"},
      {"16", nullptr, "pictures.json:8: picture 16 has no credit"},
      {"99", nullptr, "pictures.json: there is no picture 99"},
  };
  for (const auto& r : rows) {
    std::string why;
    const auto credit = credits.credit_of(r.img, why);
    EXPECT_EQ(credit.has_value(), r.credit != nullptr) << r.img;
    // Both sides are tested because the check above does not stop the test: a wrong presence would
    // otherwise read an empty optional or compare with a null text.
    if (credit && r.credit) {
      EXPECT_EQ(*credit, r.credit) << r.img;
    }
    EXPECT_EQ(why, r.why) << r.img;
  }
  // A missing credit is no fault of the file; an unusable one and a picture without a number are.
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "pictures.json:5: picture 14's credit must be one line of text; it "
                "stands as none",
                "pictures.json:6: picture 15's credit must be one line of text; it "
                "stands as none",
                "pictures.json:7: a picture needs its image number img as a text; skipped",
                "pictures.json:8: picture 16's credit must be one line of text; it "
                "stands as none",
            }));
}

TEST(picture_credits, a_file_that_is_no_array_of_pictures_gives_no_credit) {
  // An empty file, an object in place of the array, and an array cut off before its closing
  // bracket. The last holds a whole row for picture 10, yet the lookup below must not find it:
  // nothing is kept from a broken file.
  for (const char* text : {"", "{\"img\": \"10\"}", "[\n{\"img\": \"10\", \"credit\": \"x\"},\n"}) {
    std::vector<std::string> problems;
    const auto credits = picture_credits::parse(text, "pictures.json", problems);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "pictures.json: not a JSON array of pictures; no picture has its own "
                            "credit"}))
        << text;
    std::string why;
    EXPECT_FALSE(credits.credit_of("10", why).has_value()) << text;
    EXPECT_EQ(why, "pictures.json: there is no picture 10") << text;
  }
  std::vector<std::string> problems;
  const auto unread = picture_credits::read("/nonexistent/pictures.json", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "/nonexistent/pictures.json: cannot be read; no picture has its own credit");
  std::string why;
  EXPECT_FALSE(unread.credit_of("10", why).has_value());
  EXPECT_EQ(why, "/nonexistent/pictures.json: there is no picture 10");
  // Nothing read at all.
  EXPECT_FALSE(picture_credits{}.credit_of("10", why).has_value());
  // The variable still held the reason of the unread file, so the lookup has to replace it.
  EXPECT_EQ(why, "picture 10 has no credit: no pictures file was read");
}

}  // namespace
