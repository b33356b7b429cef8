// The game's own scoreboard client against our own server, both as they run in the game: a
// registration whose answer is lost, a name taken by another device, a device clock far off, a
// name with joiners, a first score on a new board. No player is locked out in any of them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "server/scoreboard_server.h"
#include "services/scoreboard/scoreboard_client.h"
#include "tests/engine/test_app.h"
#include "tests/server/engine_database.h"

namespace {

// What one request's callback heard.
struct heard {
  bool done = false;
  bool ok = false;
  long status = 0;
  std::string error;
  services::game_record record;
};

class recorder : public services::scoreboard_callback {
 public:
  explicit recorder(std::shared_ptr<heard> h) : h_(std::move(h)) {}
  void OnSuccess(const services::game_record& r) override {
    h_->done = h_->ok = true;
    h_->record = r;
  }
  void OnException(const std::string& ex) override {
    h_->done = true;
    h_->error = ex;
  }
  void OnFailure(long status, const std::string& ex) override {
    h_->status = status;
    OnException(ex);
  }

 private:
  std::shared_ptr<heard> h_;
};

class real_client_test : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { start(0); }
  void TearDown() override {
    t.reset();
    server->stop();
  }
  // A server whose clock is `ahead_ms` ahead of this device's (behind when negative; `ahead`
  // moves it later), on a database of its own, and a game whose client talks to it.
  void start(long long ahead_ms) {
    t.reset();
    if (server) server->stop();
    server.reset();
    database.reset();
    server = std::make_unique<scoreboard_server>();
    ahead = std::make_shared<std::atomic<long long>>(ahead_ms);
    server->set_clock([ahead = ahead] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count() +
             ahead->load();
    });
    database =
        std::make_unique<engine_database>(GetParam(), "real-client-" + std::to_string(++started));
    ASSERT_TRUE(database->ok()) << database->error;
    std::string error;
    ASSERT_TRUE(server->start(database->url, 0, &error)) << error;
    server->add_app("key", "secret");
    engine::settings s;
    s.set("scoreboard_url", server->base_url());
    t.emplace(std::filesystem::path(), std::vector<std::filesystem::path>{}, s);
    services::scoreboard_client::register_class(t->app());
    client().initialize("key", "secret");
  }
  services::scoreboard_client& client() { return services::scoreboard_client::get(); }
  // Runs frames until the request is answered.
  heard wait(const std::shared_ptr<heard>& h) {
    for (int i = 0; i < 3000 && !h->done; ++i) {
      t->app().run_frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(h->done) << "no answer";
    return *h;
  }
  heard register_as(const std::string& name, const std::string& secret) {
    auto h = std::make_shared<heard>();
    client().create_user(name, "wattlebay", "a@b.org", std::make_unique<recorder>(h), secret);
    return wait(h);
  }
  heard submit(const std::string& name, double score, const std::string& token,
               const std::string& board = "G") {
    auto h = std::make_shared<heard>();
    client().save_user_score(board, name, score, token, std::make_unique<recorder>(h));
    return wait(h);
  }

  std::unique_ptr<engine_database> database;
  std::unique_ptr<scoreboard_server> server;
  std::shared_ptr<std::atomic<long long>> ahead;
  int started = 0;
  std::optional<testing_support::test_app> t;
};

TEST_P(real_client_test, a_registration_sent_again_after_its_answer_was_lost_succeeds) {
  const std::string secret = services::scoreboard_client::new_owner_secret();
  ASSERT_EQ(secret.size(), 64u);
  const auto first = register_as("Ada| 123", secret);
  ASSERT_TRUE(first.ok) << first.error;
  // The answer never reached the device: at its next start it sends the same creation again.
  const auto again = register_as("Ada| 123", secret);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.record.token, secret);
  EXPECT_TRUE(submit("Ada| 123", 3, again.record.token).ok);
  // Without the token, or with another's, the name takes no score.
  EXPECT_EQ(submit("Ada| 123", 4, "").status, 403);
  EXPECT_EQ(submit("Ada| 123", 4, services::scoreboard_client::new_owner_secret()).status, 403);
}

TEST_P(real_client_test, a_name_taken_by_another_device_is_told_as_taken) {
  ASSERT_TRUE(register_as("Bo| 777", services::scoreboard_client::new_owner_secret()).ok);
  const auto second = register_as("Bo| 777", services::scoreboard_client::new_owner_secret());
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.status, 409);
  EXPECT_NE(second.error.find("\"taken\""), std::string::npos) << second.error;
}

TEST_P(real_client_test, a_device_clock_ten_minutes_off_either_way_is_corrected_once) {
  for (const long long off : {10 * 60 * 1000LL, -10 * 60 * 1000LL}) {
    start(off);
    const std::string name = "Cy| " + std::to_string(off > 0 ? 1 : 2);
    const auto made = register_as(name, services::scoreboard_client::new_owner_secret());
    ASSERT_TRUE(made.ok) << off << ": " << made.error;
    EXPECT_NEAR(client().clock_offset(), off / 1000, 2) << off;
    EXPECT_TRUE(submit(name, 1, made.record.token).ok) << off;
  }
}

// The one request the client signs again is sent whole: a registered player's score, refused for
// its time, goes again by the server's clock with the player's token.
TEST_P(real_client_test, a_score_signed_again_by_the_servers_clock_keeps_its_token) {
  const auto made = register_as("Di| 55", services::scoreboard_client::new_owner_secret());
  ASSERT_TRUE(made.ok) << made.error;
  ahead->store(10 * 60 * 1000);
  const auto sent = submit("Di| 55", 2, made.record.token);
  EXPECT_TRUE(sent.ok) << sent.status << " " << sent.error;
  EXPECT_NEAR(client().clock_offset(), 10 * 60, 2);
  EXPECT_EQ(server->best("G", "Di| 55").value_or(-1), 2);
}

TEST_P(real_client_test, names_with_joiners_and_a_first_score_on_a_new_board_are_taken) {
  const std::string persian = "\u0645\u06cc\u200c\u062e\u0648\u0627\u0647| 42";
  const auto made = register_as(persian, services::scoreboard_client::new_owner_secret());
  ASSERT_TRUE(made.ok) << made.error;
  EXPECT_TRUE(submit(persian, 2, made.record.token).ok);
  // A player with a long count starts a board of a new season with it.
  const auto fresh = submit(persian, 1500, made.record.token, "Season2");
  EXPECT_TRUE(fresh.ok) << fresh.error;
  EXPECT_EQ(server->best("Season2", persian).value_or(-1), 1500);
}

INSTANTIATE_TEST_SUITE_P(engines, real_client_test, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
