// Two scoreboard servers on one PostgreSQL behind HAProxy, all on loopback: what one instance
// takes, the other serves, and a nonce spent at one is refused at the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "protocol/request_signature.h"
#include "tests/server/child_process.h"
#include "tests/server/postgres_fixture.h"
#include "tests/server/signed_client.h"

namespace {

int port_of(child_process& server) {
  const std::string line = server.line_with("scoreboard at http://127.0.0.1:");
  return line.empty() ? 0 : std::stoi(line.substr(line.rfind(':') + 1));
}

TEST(instances_test, two_servers_behind_haproxy_share_one_postgresql) {
  ASSERT_EQ(std::system("command -v haproxy >/dev/null"), 0)
      << "haproxy is not installed (make test installs the haproxy package)";
  postgres_fixture pg;
  ASSERT_TRUE(pg.ok()) << pg.error;
  const std::vector<std::string> env{"SCOREBOARD_APPS=key:secret"};
  const std::string bin = SC_BUILD_DIR "/bin/scoreboard-server";
  child_process one({bin, "--db", pg.url(), "--port", "0", "--trusted-proxy", "127.0.0.1"}, env);
  child_process two({bin, "--db", pg.url(), "--port", "0", "--trusted-proxy", "127.0.0.1"}, env);
  const int port_one = port_of(one), port_two = port_of(two);
  ASSERT_GT(port_one, 0);
  ASSERT_GT(port_two, 0);

  const int front = postgres_fixture::free_port();
  const auto cfg = std::filesystem::temp_directory_path() /
                   ("sc-haproxy-" + std::to_string(::getpid()) + ".cfg");
  std::ofstream(cfg) << "defaults\n  mode http\n  timeout connect 5s\n  timeout client 30s\n"
                     << "  timeout server 30s\n"
                     << "frontend scoreboard\n  bind 127.0.0.1:" << front
                     << "\n  default_backend instances\n"
                     << "backend instances\n  balance roundrobin\n"
                     << "  option httpchk GET /health\n  option forwardfor\n"
                     << "  http-response set-header X-Served-By %s\n"
                     << "  server one 127.0.0.1:" << port_one << " check inter 200ms\n"
                     << "  server two 127.0.0.1:" << port_two << " check inter 200ms\n";
  child_process proxy({"haproxy", "-db", "-f", cfg.string()});
  ASSERT_TRUE(proxy.started());

  // A score through the proxy, then reads through it until the other instance answers one.
  std::string wrote_at;
  for (int i = 0; i < 50 && wrote_at.empty(); ++i) {
    signed_client c("127.0.0.1", front);
    auto a = c.call("/scores", {{"game", "G"}, {"user", "Ada"}, {"score", 7}});
    if (a.status == 200) wrote_at = a.served_by;
    if (wrote_at.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(wrote_at.empty()) << "no answer through the proxy";
  bool read_elsewhere = false;
  for (int i = 0; i < 10 && !read_elsewhere; ++i) {
    signed_client c("127.0.0.1", front);
    auto a = c.call("/top", {{"game", "G"}, {"max", 40}});
    ASSERT_EQ(a.status, 200);
    if (a.served_by == wrote_at) continue;
    read_elsewhere = true;
    EXPECT_EQ(a.body["scores"].dump(), R"([{"user":"Ada","value":7.0}])");
  }
  EXPECT_TRUE(read_elsewhere) << "every read went to " << wrote_at;
  // A rank reads the same through either instance...
  for (int i = 0; i < 2; ++i) {
    signed_client c("127.0.0.1", front);
    auto r = c.call("/rank", {{"game", "G"}, {"user", "Ada"}});
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body["rank"], 1);
    EXPECT_EQ(r.body["players"], 1);
  }
  // ...and a write acknowledged by one is in the other's ranks at once.
  {
    signed_client at_one("127.0.0.1", port_one), at_two("127.0.0.1", port_two);
    ASSERT_EQ(at_one.call("/scores", {{"game", "G"}, {"user", "Cy"}, {"score", 9}}).status, 200);
    auto r = at_two.call("/rank", {{"game", "G"}, {"user", "Ada"}});
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body["rank"], 2);
    EXPECT_EQ(r.body["players"], 2);
  }

  // Replay protection lives in the database: a write taken by one is refused by the other. (A
  // read keeps no nonce row: it changes nothing, so its replay is harmless.)
  const std::string body = R"({"game":"G","user":"Bo","score":1})";
  const std::string stamp = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
  const std::string nonce = protocol::request_signature::new_nonce();
  const httplib::Headers h{{"X-Api-Key", "key"},
                           {"X-Timestamp", stamp},
                           {"X-Nonce", nonce},
                           {"X-Signature", protocol::request_signature::sign(
                                               "secret", "POST", "/scores", stamp, nonce, body)}};
  httplib::Client a("127.0.0.1", port_one), b("127.0.0.1", port_two);
  auto first = a.Post("/scores", h, body, "application/json");
  auto again = b.Post("/scores", h, body, "application/json");
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first->status, 200);
  EXPECT_EQ(again->status, 401);
  std::filesystem::remove(cfg);
}

}  // namespace
