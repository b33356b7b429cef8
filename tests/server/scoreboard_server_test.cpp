#include "server/scoreboard_server.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

#include "services/scoreboard/request_signature.h"

namespace {

class scoreboard_server_test : public ::testing::Test {
 protected:
  void SetUp() override {
    db =
        std::filesystem::temp_directory_path() / ("sc-board-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(db);
    ASSERT_TRUE(server.start(db, 0, nullptr));
    server.add_app("key", "secret");
  }
  void TearDown() override {
    server.stop();
    std::filesystem::remove(db);
  }
  static std::string now() {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
  }
  scoreboard_server::reply call(const std::string& path, const std::string& body,
                                const std::string& key = "key",
                                const std::string& secret = "secret", std::string stamp = "") {
    if (stamp.empty()) stamp = now();
    return server.handle(path, body, key, stamp,
                         services::request_signature::sign(secret, "POST", path, stamp, body));
  }
  std::filesystem::path db;
  scoreboard_server server;
};

TEST_F(scoreboard_server_test, only_signed_requests_of_a_known_app_are_served) {
  const std::string body = R"({"game":"G","user":"u","score":3})";
  struct cse {
    const char* name;
    std::string key, secret, stamp;
    int status;
  } cases[] = {
      {"signed", "key", "secret", "", 200},
      {"unknown app", "other", "secret", "", 401},
      {"wrong secret", "key", "guess", "", 401},
      {"stale", "key", "secret", "1000", 401},
  };
  for (auto& c : cases)
    EXPECT_EQ(call("/scores", body, c.key, c.secret, c.stamp).status, c.status) << c.name;
  EXPECT_EQ(server.handle("/scores", body, "key", now(), "00").status, 401);
  EXPECT_EQ(server.best("G", "u").value_or(-1), 3);
}

TEST_F(scoreboard_server_test, users_are_unique_and_passwords_kept_only_as_hashes) {
  EXPECT_EQ(call("/users", R"({"name":"Ada| 1","password":"wattlebay","email":"a@b.org"})").status,
            200);
  EXPECT_EQ(call("/users", R"({"name":"Ada| 1","password":"x","email":"a@b.org"})").status, 409);
  EXPECT_EQ(call("/users", R"({"name":"","password":"x","email":"a@b.org"})").status, 400);
  EXPECT_EQ(server.user_count(), 1);
  sqlite3* raw = nullptr;
  sqlite3_open(db.c_str(), &raw);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(raw, "SELECT password FROM users", -1, &q, nullptr);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  const std::string stored = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
  sqlite3_finalize(q);
  sqlite3_close(raw);
  EXPECT_EQ(stored.find("wattlebay"), std::string::npos);
  EXPECT_EQ(stored.size(), 32u + 1 + 64u);
}

TEST_F(scoreboard_server_test, the_top_list_ranks_each_players_best_score) {
  server.add_score("G", "a", 5);
  server.add_score("G", "b", 9);
  server.add_score("G", "a", 12);
  server.add_score("G", "c", 9);
  server.add_score("Other", "d", 100);
  auto r = call("/top", R"({"game":"G","max":2})");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body,
            R"({"game":"G","scores":[{"user":"a","value":12.0},{"user":"b","value":9.0}]})");
  EXPECT_EQ(call("/top", R"({"game":"G"})").status, 400);
  EXPECT_EQ(call("/nothing", "{}").status, 404);
}

}  // namespace
