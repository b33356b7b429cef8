// A secret that shares characters with the mask: what is left after masking never spells it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/logger.h"

namespace {

TEST(log_secrets, a_secret_beside_the_mask_is_not_put_together_again) {
  struct cse {
    std::string secrets[2];
    std::string line;
  } cases[] = {
      {{"*s*", ""}, "key *s*s* then *s**s*"},
      {{"x*", ""}, "xx*"},
      {{"ab*", "c"}, "abc"},  // the second mask completes the first secret
      {{"**k", ""}, "*k"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    engine::logger log;
    log.set_echo(false);
    for (auto& s : c.secrets) log.mark_secret(s);
    log.info(c.line);
    for (auto& s : c.secrets) {
      if (s.empty()) continue;
      EXPECT_EQ(log.lines().back().text.find(s), std::string::npos) << s;
    }
  }
}

// No mask can hide a secret made of its own stars; masking must still come to an end.
TEST(log_secrets, a_secret_of_stars_alone_still_lets_the_line_through) {
  engine::logger log;
  log.set_echo(false);
  log.mark_secret("**");
  log.mark_secret("k");
  log.info("a ** k");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines().back().text.find('k'), std::string::npos);
}

}  // namespace
