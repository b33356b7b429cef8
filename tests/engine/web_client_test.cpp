#include "engine/net/web_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "app/scenario/stub_http_server.h"
#include "engine/core/logger.h"
#include "engine/core/settings.h"
#include "engine/net/web_request.h"
#include "tests/engine/test_app.h"
#include "tests/fixtures/silent_server.h"

namespace {

// Sends a request through the frame loop and runs frames until it is done.
std::shared_ptr<engine::web_request> fetch(testing_support::test_app& t, const std::string& url) {
  auto req = engine::web_request::get(url);
  t.app().web().start(req);
  for (int i = 0; i < 5000 && !req->is_done(); ++i) {
    t.app().run_frame(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return req;
}

class web_client_test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    server.answer("/hello", 200, "hi there", false);
    server.answer("/packed", 200, std::string(2000, 'z') + "end", true);
    server.answer("/teapot", 418, "short and stout", false);
  }
  testing_support::test_app t;
  scenario::stub_http_server server;
  scenario::closed_port closed;
};

TEST_F(web_client_test, outcome_kinds) {
  struct cse {
    std::string url;
    engine::web_result result;
    long status;
    std::string body_or_error;
  } cases[] = {
      {server.base_url() + "/hello?x=1", engine::web_result::success, 200, "hi there"},
      {server.base_url() + "/packed", engine::web_result::success, 200,
       std::string(2000, 'z') + "end"},
      {server.base_url() + "/teapot", engine::web_result::protocol_error, 418,
       "HTTP/1.1 418 I'm a teapot"},
      {server.base_url() + "/nothing", engine::web_result::protocol_error, 404,
       "HTTP/1.1 404 Not Found"},
      {closed.base_url() + "/x", engine::web_result::connection_error, 0, ""},
      {"ftp://127.0.0.1/x", engine::web_result::connection_error, 0, ""},
  };
  for (auto& c : cases) {
    auto req = fetch(t, c.url);
    EXPECT_EQ(req->result(), c.result) << c.url;
    EXPECT_EQ(req->status(), c.status) << c.url;
    if (c.result == engine::web_result::success)
      EXPECT_EQ(req->text(), c.body_or_error) << c.url;
    else if (!c.body_or_error.empty())
      EXPECT_EQ(req->error(), c.body_or_error) << c.url;
    else
      EXPECT_FALSE(req->error().empty()) << c.url;
  }
  EXPECT_EQ(t.app().web().in_flight(), 0u);
}

TEST_F(web_client_test, a_body_that_cannot_be_decoded_is_a_data_processing_error) {
  httplib::Server bad;
  bad.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content("definitely not gzip data", "application/octet-stream");
  });
  int port = bad.bind_to_any_port("127.0.0.1");
  std::thread th([&] { bad.listen_after_bind(); });
  while (!bad.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto req = fetch(t, "http://127.0.0.1:" + std::to_string(port) + "/broken");
  bad.stop();
  th.join();
  EXPECT_EQ(req->result(), engine::web_result::data_processing_error);
  EXPECT_FALSE(req->error().empty());
}

TEST_F(web_client_test, blocking_get_decompresses_and_fails_loudly) {
  auto r = t.app().web().get_blocking(server.base_url() + "/packed");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, std::string(2000, 'z') + "end");
  EXPECT_THROW(t.app().web().get_blocking("file:///etc/passwd"), engine::web_error);
  EXPECT_THROW(t.app().web().get_blocking(closed.base_url() + "/x"), engine::web_error);
}

// Past its deadline or its bound on the body, a request fails as one without an answer does,
// keeping nothing of the body; a small compressed body that inflates past the bound is stopped
// at the bound.
TEST_F(web_client_test, a_request_past_its_limits_fails_as_no_answer) {
  fixtures::silent_server silent;
  server.answer("/big", 200, std::string(3 << 20, 'b'), false);
  server.answer("/bomb", 200, std::string(8 << 20, '0'), true);
  server.answer("/fits", 200, std::string(600 << 10, 'f'), true);
  engine::web_limits limits;
  limits.deadline = std::chrono::milliseconds(400);
  limits.max_body = 1 << 20;
  t.app().web().set_limits(limits);
  const struct {
    std::string url;
    std::size_t own_bound;
    engine::web_result result;
    const char* why;
  } cases[] = {
      {silent.base_url() + "/x", 0, engine::web_result::connection_error, "no whole answer within"},
      {server.base_url() + "/big", 0, engine::web_result::connection_error, "larger than 1024 kB"},
      {server.base_url() + "/bomb", 0, engine::web_result::connection_error, "larger than 1024 kB"},
      {server.base_url() + "/fits", 0, engine::web_result::success, ""},
      {server.base_url() + "/fits", 512 << 10, engine::web_result::connection_error,
       "larger than 512 kB"},
  };
  for (const auto& c : cases) {
    auto req = engine::web_request::get(c.url);
    req->limit_body(c.own_bound);
    t.app().web().start(req);
    for (int i = 0; i < 5000 && !req->is_done(); ++i) {
      t.app().run_frame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(req->result(), c.result) << c.url;
    EXPECT_NE(req->error().find(c.why), std::string::npos) << c.url << ": " << req->error();
    if (c.result != engine::web_result::success) {
      EXPECT_TRUE(req->text().empty()) << c.url;
    }
  }
  // The waiting GET keeps to the same limits and says why it failed.
  try {
    t.app().web().get_blocking(silent.base_url() + "/x", limits);
    ADD_FAILURE() << "a silent server answered";
  } catch (const engine::web_error& e) {
    EXPECT_NE(std::string(e.what()).find("no whole answer within"), std::string::npos) << e.what();
  }
  EXPECT_THROW(t.app().web().get_blocking(server.base_url() + "/bomb", limits), engine::web_error);
}

// The limits come from the settings; a bad value keeps the default and says so.
TEST(web_limits_test, read_from_the_settings) {
  engine::logger log;
  log.set_echo(false);
  engine::settings s;
  s.set("web_deadline_seconds", "3");
  s.set("web_max_body_kb", "64");
  auto l = engine::web_limits::from(s, log);
  EXPECT_EQ(l.deadline, std::chrono::seconds(3));
  EXPECT_EQ(l.max_body, 64u << 10);
  s.set("web_deadline_seconds", "soon");
  s.set("web_max_body_kb", "-1");
  l = engine::web_limits::from(s, log);
  EXPECT_EQ(l.deadline, engine::web_limits{}.deadline);
  EXPECT_EQ(l.max_body, engine::web_limits{}.max_body);
}

}  // namespace
