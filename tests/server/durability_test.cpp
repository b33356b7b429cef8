// Kill -9 under a write load: every score the server acknowledged is in the database afterwards, on
// both engines.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "server/score_store.h"
#include "tests/server/child_process.h"
#include "tests/server/engine_database.h"
#include "tests/server/signed_client.h"

namespace {

class durability_test : public ::testing::TestWithParam<std::string> {};

TEST_P(durability_test, a_killed_server_loses_no_acknowledged_score) {
  engine_database db(GetParam(), "durable");
  ASSERT_TRUE(db.ok()) << db.error;
  const std::string& url = db.url;
  child_process server({SC_BUILD_DIR "/bin/scoreboard-server", "--db", url, "--port", "0"},
                       {"SCOREBOARD_APPS=key:secret"});
  const std::string line = server.line_with("scoreboard at http://127.0.0.1:");
  ASSERT_FALSE(line.empty()) << "the server did not start";
  const int port = std::stoi(line.substr(line.rfind(':') + 1));

  constexpr int players = 16;
  std::atomic<bool> go{true};
  std::atomic<int> acknowledged_total{0};
  std::vector<int> acknowledged(players, 0);
  std::vector<std::thread> load;
  for (int p = 0; p < players; ++p)
    load.emplace_back([&, p] {
      signed_client c("127.0.0.1", port);
      for (int v = 1; go && v < 100000; ++v) {
        auto a =
            c.call("/scores", {{"game", "G"}, {"user", "p" + std::to_string(p)}, {"score", v}});
        if (a.status != 200) return;
        acknowledged[p] = v;
        ++acknowledged_total;
      }
    });
  // Kill it once a few hundred scores are in, in the midst of the load.
  for (int i = 0; i < 400 && acknowledged_total < 300; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  server.kill(SIGKILL);
  go = false;
  for (auto& t : load) t.join();
  ASSERT_GT(acknowledged_total, 0);

  std::string error;
  auto store = score_store::open(url, &error);
  ASSERT_TRUE(store) << error;
  for (int p = 0; p < players; ++p)
    EXPECT_GE(store->best("G", "p" + std::to_string(p)).value_or(0), acknowledged[p]) << p;
  store.reset();
}

INSTANTIATE_TEST_SUITE_P(engines, durability_test, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
