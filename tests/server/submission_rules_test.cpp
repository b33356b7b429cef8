#include "server/submission_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(submission_rules_test, a_name_is_trimmed_and_refused_only_for_what_could_mislead) {
  const struct {
    const char* what;
    std::string raw;
    const char* clean;  // null: refused
  } cases[] = {
      {"plain", "Matilda", "Matilda"},
      {"spaces around", "  p11 \u00a0", "p11"},
      {"spaces inside", "Ana Lima", "Ana Lima"},
      {"a Persian name with a zero-width non-joiner", "\u0645\u06cc\u200c\u062e\u0648\u0627\u0647",
       "\u0645\u06cc\u200c\u062e\u0648\u0627\u0647"},
      {"an emoji sequence with joiners", "\U0001F469\u200d\U0001F4BB Kim",
       "\U0001F469\u200d\U0001F4BB Kim"},
      {"Cyrillic alone", "\u0418\u0432\u0430\u043d", "\u0418\u0432\u0430\u043d"},
      {"Latin with Han", "Ana\u674e", "Ana\u674e"},
      {"Latin with a Cyrillic a", "p\u0430ypal", nullptr},
      {"Latin with a Greek omicron", "B\u03bfb", nullptr},
      {"a right-to-left override", "Ada\u202e", nullptr},
      {"only spaces", "   ", nullptr},
      {"65 characters", std::string(65, 'x'), nullptr},
      {"64 characters and spaces", "  " + std::string(64, 'x') + "  ",
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto clean = submission_rules::clean_name(c.raw, &why);
    if (c.clean)
      EXPECT_EQ(clean.value_or("(refused: " + why + ")"), c.clean) << c.what;
    else
      EXPECT_FALSE(clean) << c.what;
  }
}

TEST(submission_rules_test, look_alike_names_have_one_key) {
  const std::string key = submission_rules::name_key("p11");
  for (const char* alike : {"P11",
                            "\u0440"
                            "11",
                            "\u0420"
                            "11",
                            "\uff50\uff11\uff11", "p\u200d11",
                            "\U0001D429"
                            "11"})
    EXPECT_EQ(submission_rules::name_key(alike), key) << alike;
  EXPECT_EQ(submission_rules::name_key("Ana  Lima"), submission_rules::name_key("ana lima"));
  for (const char* other : {"p12", "q11", "p 11", "Ren\u00e9e"})
    EXPECT_NE(submission_rules::name_key(other), key) << other;
  EXPECT_NE(submission_rules::name_key("Ren\u00e9e"), submission_rules::name_key("Renee"));
}

}  // namespace
