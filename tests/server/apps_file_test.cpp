// The apps come from a file (or SCOREBOARD_APPS), never the command line, and a SIGHUP reads the
// file again: a key taken out of it stops working at once.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "tests/server/child_process.h"
#include "tests/server/signed_client.h"

namespace {

TEST(apps_file_test, a_key_taken_out_of_the_file_stops_working_after_a_hangup) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("sc-apps-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto apps = dir / "apps";
  std::ofstream(apps) << "# the game\nkey:secret\nretired:old-secret\n";
  child_process server({SC_BUILD_DIR "/bin/scoreboard-server", "--db", (dir / "b.db").string(),
                        "--port", "0", "--apps-file", apps.string()},
                       {"SCOREBOARD_APPS=env-key:env-secret"});
  const std::string line = server.line_with("scoreboard at http://127.0.0.1:");
  ASSERT_FALSE(line.empty()) << "the server did not start";
  const int port = std::stoi(line.substr(line.rfind(':') + 1));
  const nlohmann::json top{{"game", "G"}, {"max", 3}};
  EXPECT_EQ(signed_client("127.0.0.1", port, "retired", "old-secret").call("/top", top).status,
            200);
  EXPECT_EQ(signed_client("127.0.0.1", port, "env-key", "env-secret").call("/top", top).status,
            200);

  std::ofstream(apps) << "key:secret\n";
  server.signal(SIGHUP);
  ASSERT_FALSE(server.line_with("apps read again").empty());
  EXPECT_EQ(signed_client("127.0.0.1", port, "retired", "old-secret").call("/top", top).status,
            401);
  EXPECT_EQ(signed_client("127.0.0.1", port).call("/top", top).status, 200);
  server.kill(SIGKILL);
  std::filesystem::remove_all(dir);
}

}  // namespace
