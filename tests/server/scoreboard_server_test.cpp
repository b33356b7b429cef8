#include "server/scoreboard_server.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "protocol/request_signature.h"
#include "server/score_store.h"
#include "server/sqlite_store.h"

namespace {

std::string now() {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count());
}

// A request as the game's client signs it.
http_request signed_request(const std::string& path, const std::string& body,
                            const std::string& key = "key", const std::string& secret = "secret",
                            std::string stamp = "", std::string nonce = "") {
  if (stamp.empty()) stamp = now();
  if (nonce.empty()) nonce = protocol::request_signature::new_nonce();
  http_request r;
  r.method = "POST";
  r.path = r.target = path;
  r.body = body;
  r.headers = {
      {"x-api-key", key},
      {"x-timestamp", stamp},
      {"x-nonce", nonce},
      {"x-signature", protocol::request_signature::sign(secret, "POST", path, stamp, nonce, body)}};
  return r;
}

std::string sql_text(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* raw = nullptr;
  sqlite3_open(db.c_str(), &raw);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(raw, sql.c_str(), -1, &q, nullptr);
  std::string out;
  if (sqlite3_step(q) == SQLITE_ROW && sqlite3_column_text(q, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
  sqlite3_finalize(q);
  sqlite3_close(raw);
  return out;
}

class scoreboard_server_test : public ::testing::Test {
 protected:
  void SetUp() override {
    db =
        std::filesystem::temp_directory_path() / ("sc-board-" + std::to_string(::getpid()) + ".db");
    remove_files();
    ASSERT_TRUE(server.start(db, 0, nullptr));
    server.add_app("key", "secret");
  }
  void TearDown() override {
    server.stop();
    remove_files();
  }
  void remove_files() {
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + end);
  }
  scoreboard_server::reply call(const std::string& path, const nlohmann::json& body) {
    return server.handle(signed_request(path, body.dump()));
  }
  scoreboard_server::reply score(const std::string& user, double value,
                                 const std::string& token = "") {
    nlohmann::json body{{"game", "G"}, {"user", user}, {"score", value}};
    if (!token.empty()) body["token"] = token;
    return call("/scores", body);
  }
  std::string registered(const std::string& name) {
    auto r = call("/users", {{"name", name}, {"password", "wattlebay"}, {"email", "a@b.org"}});
    return r.status == 200 ? nlohmann::json::parse(r.body).value("token", "") : "";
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
  std::vector<std::string> refusals;
  for (auto& c : cases) {
    const auto r = server.handle(signed_request("/scores", body, c.key, c.secret, c.stamp));
    EXPECT_EQ(r.status, c.status) << c.name;
    if (c.status == 401) refusals.push_back(r.body);
  }
  // One answer for a made-up key and a wrong secret: a caller cannot tell a real key from a
  // made-up one. A request signed right but by a clock far off hears the server's time.
  ASSERT_EQ(refusals.size(), 3u);
  EXPECT_EQ(refusals[0], refusals[1]);
  EXPECT_EQ(nlohmann::json::parse(refusals[0]).value("error", ""), "signature");
  const auto stale = nlohmann::json::parse(refusals[2]);
  EXPECT_EQ(stale.value("error", ""), "timestamp");
  EXPECT_NEAR(stale.value("server_time", 0LL), std::stoll(now()), 5);
  auto unsigned_request = signed_request("/scores", body);
  unsigned_request.headers["x-signature"] = "00";
  EXPECT_EQ(server.handle(unsigned_request).status, 401);
  EXPECT_EQ(server.best("G", "u").value_or(-1), 3);
}

TEST_F(scoreboard_server_test, a_signed_request_is_taken_once) {
  const std::string body = R"({"game":"G","user":"u","score":3})";
  const auto first = signed_request("/scores", body);
  EXPECT_EQ(server.handle(first).status, 200);
  EXPECT_EQ(server.handle(first).status, 401);
  auto no_nonce = signed_request("/top", R"({"game":"G","max":3})", "key", "secret", "", "x");
  EXPECT_EQ(server.handle(no_nonce).status, 401);
  const auto read = signed_request("/top", R"({"game":"G","max":3})");
  EXPECT_EQ(server.handle(read).status, 200);
  EXPECT_EQ(server.handle(read).status, 401);
}

// SQLite's nonces live in the server's memory: a request taken before a restart is not taken
// again after it.
TEST_F(scoreboard_server_test, a_request_sent_again_after_a_restart_is_refused) {
  const auto file = db.string() + "-restart.db";
  auto first = std::make_unique<scoreboard_server>();
  ASSERT_TRUE(first->start(file, 0, nullptr));
  first->add_app("key", "secret");
  const auto write = signed_request("/scores", R"({"game":"G","user":"u","score":3})");
  const auto read = signed_request("/top", R"({"game":"G","max":3})");
  EXPECT_EQ(first->handle(write).status, 200);
  EXPECT_EQ(first->handle(read).status, 200);
  first.reset();
  // The restart comes in a later second than the requests were signed in.
  const auto signed_at = read.header("x-timestamp");
  while (now() == signed_at) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  scoreboard_server again;
  ASSERT_TRUE(again.start(file, 0, nullptr));
  again.add_app("key", "secret");
  EXPECT_EQ(again.handle(write).status, 401);
  EXPECT_EQ(again.handle(read).status, 401);
  // A request of its own time is taken.
  EXPECT_EQ(again.handle(signed_request("/top", R"({"game":"G","max":3})")).status, 200);
  again.stop();
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(file + end);
}

TEST_F(scoreboard_server_test, users_are_unique_and_passwords_kept_only_as_hashes) {
  EXPECT_FALSE(registered("Ada| 1").empty());
  EXPECT_EQ(call("/users", {{"name", "Ada| 1"}, {"password", "x"}, {"email", "a@b.org"}}).status,
            409);
  EXPECT_EQ(call("/users", {{"name", ""}, {"password", "x"}, {"email", "a@b.org"}}).status, 400);
  EXPECT_EQ(server.user_count(), 1);
  const std::string stored = sql_text(db, "SELECT password FROM users");
  EXPECT_EQ(stored.find("wattlebay"), std::string::npos);
  EXPECT_EQ(stored.size(), 32u + 1 + 64u);
}

// A script that registers names in a loop is slowed to a few a minute from its address, and all
// clients of one app key together to a bounded rate; the slow hash never runs for them.
TEST_F(scoreboard_server_test, registrations_are_limited_by_address_and_by_app_key) {
  // Servers whose clock stands still, so that however long the hashing takes, no bucket fills
  // again during the test.
  const long long frozen = std::stoll(now()) * 1000;
  auto server_with = [&](scoreboard_server& s, int per_app, const std::string& file) {
    s.set_clock([frozen] { return frozen; });
    scoreboard_server::endpoint where;
    where.registrations_per_app = per_app;
    ASSERT_TRUE(s.start(file, where, nullptr));
    s.add_app("key", "secret");
  };
  auto from = [&](scoreboard_server& s, const std::string& name, const std::string& address) {
    auto r = signed_request(
        "/users",
        nlohmann::json{{"name", name}, {"password", "wattlebay"}, {"email", "a@b.org"}}.dump(),
        "key", "secret", std::to_string(frozen / 1000));
    r.peer = address;
    return s.handle(r);
  };
  const auto one_file = db.string() + "-limits.db", few_file = db.string() + "-few.db";
  scoreboard_server one;
  server_with(one, 50, one_file);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(from(one, "n" + std::to_string(i), "192.0.2.1").status, 200);
  const auto refused = from(one, "one-too-many", "192.0.2.1");
  EXPECT_EQ(refused.status, 429);
  ASSERT_EQ(refused.headers.size(), 1u);
  EXPECT_EQ(refused.headers[0].first, "Retry-After");
  EXPECT_EQ(refused.headers[0].second, "6");  // ten a minute: one more in six seconds
  EXPECT_EQ(from(one, "another-player", "192.0.2.2").status, 200);
  EXPECT_EQ(one.user_count(), 11);
  one.stop();

  scoreboard_server few;
  server_with(few, 3, few_file);
  int taken = 0;
  for (int i = 0; i < 5; ++i)
    taken += from(few, "m" + std::to_string(i), "198.51.100." + std::to_string(i)).status == 200;
  EXPECT_EQ(taken, 3);
  few.stop();
  for (const auto& file : {one_file, few_file})
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(file + end);
}

TEST_F(scoreboard_server_test, the_top_list_ranks_each_players_best_score) {
  server.add_score("G", "a", 5);
  server.add_score("G", "b", 9);
  server.add_score("G", "a", 12);
  server.add_score("G", "c", 9);
  server.add_score("Other", "d", 100);
  auto r = call("/top", {{"game", "G"}, {"max", 2}});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body,
            R"({"game":"G","scores":[{"user":"a","value":12.0},{"user":"b","value":9.0}]})");
  EXPECT_EQ(call("/top", {{"game", "G"}}).status, 400);
  EXPECT_EQ(call("/nothing", nlohmann::json::object()).status, 404);
  // A board that never had a score is an empty record.
  EXPECT_EQ(call("/top", {{"game", "Empty"}, {"max", 40}}).body, R"({"game":"Empty","scores":[]})");
}

TEST_F(scoreboard_server_test, each_player_has_one_row_a_board_and_the_top_list_reads_its_index) {
  for (int round = 0; round < 50; ++round)
    for (const char* who : {"a", "b", "c"}) server.add_score("G", who, round);
  EXPECT_EQ(sql_text(db, "SELECT COUNT(*) FROM best_scores"), "3");
  auto* engine = dynamic_cast<sqlite_store*>(server.store());
  ASSERT_NE(engine, nullptr);
  const std::string plan = engine->top_plan();
  EXPECT_NE(plan.find("best_scores_rank"), std::string::npos) << plan;
  EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
}

TEST_F(scoreboard_server_test, the_top_list_holds_at_most_a_hundred_rows) {
  for (int i = 0; i < 130; ++i) server.add_score("G", "p" + std::to_string(i), i);
  auto r = call("/top", {{"game", "G"}, {"max", 1000000}});
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(nlohmann::json::parse(r.body)["scores"].size(), 100u);
}

TEST_F(scoreboard_server_test, names_and_scores_that_could_mislead_are_refused) {
  struct cse {
    const char* what;
    nlohmann::json body;
    int status;
  } cases[] = {
      {"a plain score", {{"game", "G"}, {"user", "Ada| 7"}, {"score", 4}}, 200},
      {"a NUL in the name",
       {{"game", "G"}, {"user", std::string("Ada\0| 7", 7)}, {"score", 4}},
       400},
      {"a control character", {{"game", "G"}, {"user", "Ada\x1b[2J"}, {"score", 4}}, 400},
      {"a right-to-left override", {{"game", "G"}, {"user", "Ada\u202e"}, {"score", 4}}, 400},
      {"a long name", {{"game", "G"}, {"user", std::string(65, 'x')}, {"score", 4}}, 400},
      {"a 10 MB name", {{"game", "G"}, {"user", std::string(10 << 20, 'x')}, {"score", 4}}, 400},
      {"not UTF-8", {{"game", "G"}, {"user", "\xff\xfe"}, {"score", 4}}, 400},
      {"a negative score", {{"game", "G"}, {"user", "Bo"}, {"score", -5}}, 400},
      {"a huge score", {{"game", "G"}, {"user", "Cy"}, {"score", 1e308}}, 422},
      {"a text score", {{"game", "G"}, {"user", "Di"}, {"score", "4"}}, 400},
  };
  for (const auto& c : cases) {
    std::string body;
    try {
      body = c.body.dump();
    } catch (const nlohmann::json::exception&) {
      // not UTF-8: the client writes the bytes as they are
      body = std::string(R"({"game":"G","user":")") + "\xff\xfe" + R"(","score":4})";
    }
    EXPECT_EQ(server.handle(signed_request("/scores", body)).status, c.status) << c.what;
  }
  EXPECT_EQ(sql_text(db, "SELECT COUNT(*) FROM best_scores"), "1");
}

TEST_F(scoreboard_server_test, a_name_is_one_name_however_its_letters_are_composed) {
  EXPECT_EQ(score("Ren\u00e9e", 3).status, 200);   // é as one character
  EXPECT_EQ(score("Rene\u0301e", 4).status, 200);  // e and a combining accent
  EXPECT_EQ(sql_text(db, "SELECT COUNT(*) FROM best_scores"), "1");
  EXPECT_EQ(server.best("G", "Ren\u00e9e").value_or(-1), 4);
}

TEST_F(scoreboard_server_test, a_score_rises_no_faster_than_questions_can_be_answered) {
  // A name that was never registered: its first score is bounded, then each rise.
  EXPECT_EQ(score("open", 4).status, 200);
  EXPECT_EQ(score("open", 5).status, 200);
  EXPECT_EQ(score("open", 500).status, 422);
  EXPECT_EQ(score("open", 2).status, 200);  // lower is taken; the best stays
  EXPECT_EQ(server.best("G", "open").value_or(-1), 5);
  EXPECT_EQ(score("fresh", 100000).status, 422);
  // A registered player's token vouches for the first score on a board (the count made so far);
  // from there it rises by the same rule.
  const auto token = registered("Ada| 12");
  EXPECT_EQ(score("Ada| 12", 1500, token).status, 200);
  EXPECT_EQ(score("Ada| 12", 1600, token).status, 422);
  EXPECT_EQ(score("Ada| 12", 1501, token).status, 200);
}

TEST_F(scoreboard_server_test, a_registered_name_takes_scores_only_with_its_players_token) {
  const auto token = registered("Ada| 12");
  ASSERT_EQ(token.size(), 64u);
  EXPECT_EQ(score("Ada| 12", 1).status, 403);
  EXPECT_EQ(score("Ada| 12", 1, std::string(64, '0')).status, 403);
  EXPECT_EQ(score("Ada| 12", 1, token).status, 200);
  // The opted-out marker and players who never registered stay open.
  EXPECT_EQ(score("5891", 1).status, 200);
  EXPECT_EQ(sql_text(db, "SELECT token_hash FROM users").find(token), std::string::npos);
}

TEST_F(scoreboard_server_test, a_player_reads_their_own_rank_by_name) {
  for (auto [who, value] : {std::pair{"a", 5}, {"b", 9}, {"c", 2}})
    ASSERT_EQ(score(who, value).status, 200);
  auto r = call("/rank", {{"game", "G"}, {"user", "a"}});
  ASSERT_EQ(r.status, 200) << r.body;
  const auto j = nlohmann::json::parse(r.body);
  EXPECT_EQ(j["rank"], 2);
  EXPECT_EQ(j["players"], 3);
  EXPECT_EQ(j["value"], 5);
  EXPECT_EQ(call("/rank", {{"game", "G"}, {"user", "nobody"}}).status, 404);
  EXPECT_EQ(call("/rank", {{"game", "G"}}).status, 400);
  EXPECT_EQ(
      server.handle(signed_request("/rank", R"({"game":"G","user":"a"})", "key", "wrong")).status,
      401);
}

TEST_F(scoreboard_server_test, a_report_is_checked_kept_and_limited_by_the_clients_address) {
  auto report = [&](nlohmann::json body, const std::string& peer = "192.0.2.1",
                    const std::string& forwarded = "") {
    auto r = signed_request("/reports", body.dump());
    r.peer = peer;
    if (!forwarded.empty()) r.headers["x-forwarded-for"] = forwarded;
    return server.handle(r).status;
  };
  const nlohmann::json good{{"language", "en"},
                            {"image", "17"},
                            {"reason", "two_right"},
                            {"text", "Both B and C are right"},
                            {"version", "1.0"}};
  const struct {
    const char* field;
    nlohmann::json value;
  } bad[] = {
      {"reason", "boring"},
      {"image", ""},
      {"language", "EN; DROP"},
      {"text", std::string(201, 'x')},
      {"text",
       "a\x01"
       "b"},
      {"image", 17},
  };
  for (const auto& b : bad) {
    auto body = good;
    body[b.field] = b.value;
    EXPECT_EQ(report(body), 400) << b.field << " " << b.value.dump();
  }
  std::string two_hundred;
  for (int i = 0; i < 200; ++i) two_hundred += "\xc3\xbc";  // 200 characters, 400 bytes
  auto umlauts = good;
  umlauts["text"] = two_hundred;
  EXPECT_EQ(report(umlauts), 200);
  auto wordless = good;  // a reason alone is a report
  wordless.erase("text");
  wordless["version"] = "";
  EXPECT_EQ(report(wordless), 200);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(report(good), 200) << i;
  EXPECT_EQ(report(good), 429);
  // A client's own X-Forwarded-For changes nothing; a trusted proxy's names the client.
  EXPECT_EQ(report(good, "192.0.2.1", "198.51.100.7"), 429);
  server.set_trusted_proxies({"127.0.0.1"});
  EXPECT_EQ(report(good, "127.0.0.1", "192.0.2.1, 198.51.100.7"), 200);
  EXPECT_EQ(sql_text(db, "SELECT COUNT(*) FROM reports WHERE address = '198.51.100.7'"), "1");
}

// The question authors read the reports while the server runs on the file.
TEST_F(scoreboard_server_test, the_reports_are_read_beside_the_running_server) {
  auto r = signed_request("/reports", R"({"language":"fr","image":"78","reason":"typo"})");
  r.peer = "192.0.2.1";
  ASSERT_EQ(server.handle(r).status, 200);
  std::string error;
  const auto groups = score_store::reports_of("sqlite:" + db.string(), &error);
  ASSERT_TRUE(groups) << error;
  ASSERT_EQ(groups->size(), 1u);
  EXPECT_EQ((*groups)[0].language + " " + (*groups)[0].image, "fr 78");
  EXPECT_FALSE(score_store::reports_of("sqlite:/nonexistent/board.db", &error));
  EXPECT_NE(error.find("no scoreboard database"), std::string::npos) << error;
}

TEST_F(scoreboard_server_test, keys_that_are_no_longer_configured_stop_working) {
  server.set_apps({{"key", "secret"}, {"second", "s2"}});
  const std::string body = R"({"game":"G","max":3})";
  EXPECT_EQ(server.handle(signed_request("/top", body, "second", "s2")).status, 200);
  server.set_apps({{"key", "secret"}});
  EXPECT_EQ(server.handle(signed_request("/top", body, "second", "s2")).status, 401);
  EXPECT_EQ(server.handle(signed_request("/top", body)).status, 200);
}

TEST(scoreboard_server_files, the_database_is_its_owners_alone_and_keeps_no_app_secrets) {
  const auto db = std::filesystem::temp_directory_path() /
                  ("sc-board-mode-" + std::to_string(::getpid()) + ".db");
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + end);
  {
    // A file of an earlier version, with a secret in its apps table.
    sqlite3* raw = nullptr;
    sqlite3_open(db.c_str(), &raw);
    sqlite3_exec(raw,
                 "CREATE TABLE apps (api_key TEXT PRIMARY KEY, secret_key TEXT NOT NULL);"
                 "INSERT INTO apps VALUES ('old', 'old-secret');"
                 "CREATE TABLE users (name TEXT PRIMARY KEY, password TEXT NOT NULL, email TEXT "
                 "NOT NULL);"
                 "CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, game TEXT NOT NULL, "
                 "user TEXT NOT NULL, value REAL NOT NULL);"
                 "INSERT INTO scores (game, user, value) VALUES ('G', 'a', 3), ('G', 'a', 8);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
  }
  ::chmod(db.c_str(), 0600);
  const auto fresh = std::filesystem::temp_directory_path() /
                     ("sc-board-new-" + std::to_string(::getpid()) + ".db");
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(fresh.string() + end);
  {
    scoreboard_server upgraded, created;
    ASSERT_TRUE(upgraded.start(db, 0, nullptr));
    ASSERT_TRUE(created.start(fresh, 0, nullptr));
    EXPECT_EQ(upgraded.best("G", "a").value_or(-1), 8);
    EXPECT_EQ(
        upgraded.handle(signed_request("/top", R"({"game":"G","max":3})", "old", "old-secret"))
            .status,
        401);
    created.add_score("G", "a", 1);
    for (const char* end : {"", "-wal"}) {
      struct stat st {};
      ASSERT_EQ(::stat((fresh.string() + end).c_str(), &st), 0) << end;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << end;
    }
  }
  for (const auto& f : {db, fresh})
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(f.string() + end);
}

TEST_F(scoreboard_server_test, a_second_server_on_the_same_file_is_refused_with_the_reason) {
  scoreboard_server second;
  std::string error;
  EXPECT_FALSE(second.start(db, 0, &error));
  EXPECT_NE(error.find("use PostgreSQL"), std::string::npos) << error;
}

TEST_F(scoreboard_server_test, concurrent_submissions_share_disk_syncs_and_all_are_kept) {
  auto* engine = server.store();
  const long long before = engine->commits();
  std::vector<std::thread> players;
  for (int p = 0; p < 32; ++p)
    players.emplace_back([&, p] {
      for (int i = 1; i <= 10; ++i) score("p" + std::to_string(p), i);
    });
  for (auto& t : players) t.join();
  for (int p = 0; p < 32; ++p)
    EXPECT_EQ(server.best("G", "p" + std::to_string(p)).value_or(-1), 10);
  EXPECT_LT(engine->commits() - before, 320);
}

}  // namespace
