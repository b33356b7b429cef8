// The server when its database stalls, is down, or has no disk left: every call answers within its
// deadline (503 while the database cannot), /health says what a load balancer needs, and the
// server comes back by itself once the database does.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "protocol/request_signature.h"
#include "server/scoreboard_server.h"
#include "server/store_log.h"
#include "tests/server/child_process.h"
#include "tests/server/postgres_fixture.h"
#include "tests/server/signed_client.h"

namespace {

http_request signed_post(const std::string& path, const nlohmann::json& body) {
  const std::string text = body.dump();
  const std::string stamp = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
  const std::string nonce = protocol::request_signature::new_nonce();
  http_request r;
  r.method = "POST";
  r.path = r.target = path;
  r.body = text;
  r.headers = {{"x-api-key", "key"},
               {"x-timestamp", stamp},
               {"x-nonce", nonce},
               {"x-signature",
                protocol::request_signature::sign("secret", "POST", path, stamp, nonce, text)}};
  return r;
}

http_request get(const std::string& path) {
  http_request r;
  r.method = "GET";
  r.path = r.target = path;
  return r;
}

// The status of the server's answer, or 0 when none came within 20 s (a hang).
template <typename F>
int answered_within_20s(F call) {
  auto answer = std::async(std::launch::async, call);
  if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    answer.wait();  // the test cannot go on past a hung call; it fails below all the same
    return 0;
  }
  return answer.get();
}

TEST(stalled_database_test, a_frozen_postgresql_is_answered_503_within_the_deadline) {
  postgres_fixture pg;
  ASSERT_TRUE(pg.ok()) << pg.error;
  scoreboard_server server;
  scoreboard_server::endpoint where;
  where.db_deadline = std::chrono::milliseconds(1000);
  std::string error;
  ASSERT_TRUE(server.start(pg.url(), where, &error)) << error;
  server.add_app("key", "secret");
  const nlohmann::json top{{"game", "G"}, {"max", 3}};
  const nlohmann::json score{{"game", "G"}, {"user", "Ada"}, {"score", 3}};
  EXPECT_EQ(server.handle(signed_post("/scores", score)).status, 200);
  EXPECT_EQ(server.respond(get("/health")).status, 200);

  pg.freeze();
  EXPECT_EQ(answered_within_20s([&] { return server.handle(signed_post("/top", top)).status; }),
            503);
  EXPECT_EQ(answered_within_20s([&] {
              return server
                  .handle(signed_post("/scores", {{"game", "G"}, {"user", "Bo"}, {"score", 2}}))
                  .status;
            }),
            503);
  http_response health;
  EXPECT_EQ(answered_within_20s([&] {
              health = server.respond(get("/health"));
              return health.status;
            }),
            503);
  EXPECT_EQ(nlohmann::json::parse(health.body).value("reads", true), false) << health.body;
  pg.thaw();

  // Back by itself: the dropped connections are opened again.
  int status = 0;
  for (int i = 0; i < 50 && status != 200; ++i) {
    status = server.handle(signed_post("/top", top)).status;
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(status, 200);
  EXPECT_EQ(
      server.handle(signed_post("/scores", {{"game", "G"}, {"user", "Cy"}, {"score", 1}})).status,
      200);
  EXPECT_EQ(server.respond(get("/health")).status, 200);
  server.stop();
}

// The service started before its database waits for it instead of giving up.
TEST(stalled_database_test, a_server_started_before_postgresql_waits_for_it) {
  postgres_fixture pg;
  ASSERT_TRUE(pg.ok()) << pg.error;
  pg.stop();
  child_process server({SC_BUILD_DIR "/bin/scoreboard-server", "--db", pg.url(), "--port", "0"},
                       {"SCOREBOARD_APPS=key:secret"});
  // Its waiting goes to standard error; what it prints when it is up goes to standard output.
  EXPECT_TRUE(server.line_with("scoreboard at", 3).empty()) << "it started without a database";
  ASSERT_TRUE(pg.start());
  const std::string line = server.line_with("scoreboard at http://127.0.0.1:", 30);
  ASSERT_FALSE(line.empty()) << "the server did not come up once the database did";
  const int port = std::stoi(line.substr(line.rfind(':') + 1));
  EXPECT_EQ(signed_client("127.0.0.1", port).call("/top", {{"game", "G"}, {"max", 3}}).status, 200);
  server.kill(SIGTERM);
}

// SQLite on a disk with no room: writes are answered 503, /health says the disk is full, and
// once there is room again the writes go through. Needs a small tmpfs, so it runs as root.
TEST(stalled_database_test, a_full_disk_is_told_and_survived) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("sc-full-disk-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4m") != 0) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  }
  {
    scoreboard_server server;
    std::string error;
    ASSERT_TRUE(server.start((dir / "board.db").string(), 0, &error)) << error;
    server.add_app("key", "secret");
    EXPECT_EQ(server.handle(signed_post("/scores", {{"game", "G"}, {"user", "Ada"}, {"score", 1}}))
                  .status,
              200);
    {
      // Everything left taken by another file.
      std::ofstream filler(dir / "filler", std::ios::binary);
      const std::string block(64 << 10, 'x');
      while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
      }
    }
    int refused = 0;
    for (int i = 0; i < 40; ++i) {
      const nlohmann::json body{
          {"game", "G"},
          {"user", "p" + std::to_string(i) + std::string(400, 'n').substr(0, 40)},
          {"score", 1}};
      refused += server.handle(signed_post("/scores", body)).status == 503;
    }
    EXPECT_GT(refused, 0);
    const auto health = server.respond(get("/health"));
    EXPECT_EQ(health.status, 503) << health.body;
    EXPECT_NE(health.body.find("disk is full"), std::string::npos) << health.body;

    std::filesystem::remove(dir / "filler");
    EXPECT_EQ(
        server.handle(signed_post("/scores", {{"game", "G"}, {"user", "Bo"}, {"score", 1}})).status,
        200);
    EXPECT_EQ(server.respond(get("/health")).status, 200);
    server.stop();
  }
  ::umount(dir.c_str());
  std::filesystem::remove_all(dir);
}

// A store failing at every call says so once a second, with the count of what it held back.
TEST(store_log_test, a_flood_of_failures_is_one_line_a_second) {
  std::FILE* out = std::tmpfile();
  store_log log(out);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i)
    log.say("database or disk is full", start + std::chrono::milliseconds(i / 2));
  EXPECT_EQ(log.held_back(), 999);
  log.say("database or disk is full", start + std::chrono::milliseconds(1001));
  std::rewind(out);
  std::string text;
  for (int ch; (ch = std::fgetc(out)) != EOF;) text += static_cast<char>(ch);
  std::fclose(out);
  EXPECT_EQ(text,
            "scoreboard: database or disk is full\n"
            "scoreboard: database or disk is full (and 999 more lines held back since the last "
            "one)\n");
}

}  // namespace
