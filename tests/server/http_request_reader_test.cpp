#include "server/http_request_reader.h"

#include <gtest/gtest.h>

namespace {

TEST(http_request_reader_test, a_whole_request_is_read_and_the_rest_left) {
  http_request_reader reader({});
  http_request r;
  std::size_t used = 0;
  const std::string one =
      "POST /scores?x=1 HTTP/1.1\r\nHost: a\r\nX-Api-Key: k\r\nContent-Length: 2\r\n\r\n{}";
  ASSERT_EQ(reader.read(one + "GET /", r, used), http_request_reader::state::complete);
  EXPECT_EQ(used, one.size());
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/scores");
  EXPECT_EQ(r.header("x-api-key"), "k");
  EXPECT_EQ(r.body, "{}");
  EXPECT_TRUE(r.keep_alive);
  EXPECT_EQ(reader.read(one.substr(0, one.size() - 1), r, used),
            http_request_reader::state::need_more);
}

TEST(http_request_reader_test, requests_past_the_limits_are_refused_before_their_body) {
  const struct {
    const char* what;
    std::string bytes;
    int status;
  } cases[] = {
      {"a body over the limit, none of it sent",
       "POST / HTTP/1.1\r\nContent-Length: 10485760\r\n\r\n", 413},
      {"a gzip body", "POST / HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: 20\r\n\r\n",
       415},
      {"a chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
      {"endless headers", "GET / HTTP/1.1\r\nX: " + std::string(9000, 'a'), 431},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"a bad length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"a bad request line", "GARBAGE\r\n\r\n", 400},
      {"another protocol", "GET / HTTP/2.0\r\n\r\n", 505},
  };
  for (const auto& c : cases) {
    http_request_reader reader({});
    http_request r;
    std::size_t used = 0;
    EXPECT_EQ(reader.read(c.bytes, r, used), http_request_reader::state::refused) << c.what;
    EXPECT_EQ(reader.status(), c.status) << c.what;
  }
}

}  // namespace
