#include "engine/backends/web/page_origin.h"

#include <gtest/gtest.h>

namespace {

TEST(page_origin_test, a_configured_address_goes_to_the_pages_origin) {
  const struct {
    const char* url;
    const char* origin;
    const char* result;
  } cases[] = {
      {"http://127.0.0.1:8766", "https://quiz.example:8443", "https://quiz.example:8443"},
      {"http://127.0.0.1:8766/config.json", "https://quiz.example:8443",
       "https://quiz.example:8443/config.json"},
      {"http://127.0.0.1:8766/a/b?x=1", "http://192.0.2.7:9000/", "http://192.0.2.7:9000/a/b?x=1"},
      // A page opened from a file has no origin to send requests to: the settings stay.
      {"http://127.0.0.1:8766/config.json", "", "http://127.0.0.1:8766/config.json"},
      {"http://127.0.0.1:8766/config.json", "file://", "http://127.0.0.1:8766/config.json"},
      {"not an address", "https://quiz.example", "not an address"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::page_origin::rebase(c.url, c.origin), c.result) << c.url << " " << c.origin;
}

}  // namespace
