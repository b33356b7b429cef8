#include "server/server_options.h"

#include <gtest/gtest.h>

#include "tests/fixtures/command_line.h"

namespace {

using fixtures::words;

TEST(server_options_test, good_lines_give_their_values) {
  auto o = server_options::parse(
      words("--db /tmp/b.db --port 9000 --apps-file /etc/apps --config c.json"));
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.db, "/tmp/b.db");
  EXPECT_EQ(o.port, 9000);
  EXPECT_EQ(o.apps_file, "/etc/apps");
  EXPECT_EQ(server_options::parse(words("--db postgresql://sc@127.0.0.1:5432/board")).db,
            "postgresql://sc@127.0.0.1:5432/board");
  EXPECT_EQ(o.config, "c.json");
  EXPECT_EQ(server_options::parse({}).port, 8766);
  EXPECT_EQ(server_options::parse(words("--port 0")).port, 0);
  EXPECT_TRUE(server_options::parse(words("--port x --help")).help);
  const auto behind = server_options::parse(words("--trusted-proxy 10.0.0.1,10.0.0.2"));
  EXPECT_EQ(behind.trusted_proxies, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
  EXPECT_EQ(server_options::parse(words("--threads 8")).threads, 8);
  EXPECT_EQ(server_options::parse({}).threads, 0);
  const auto reports = server_options::parse(words("reports --db /tmp/b.db"));
  EXPECT_EQ(reports.error, "");
  EXPECT_EQ(reports.command, "reports");
  EXPECT_EQ(reports.db, "/tmp/b.db");
}

TEST(server_options_test, bad_lines_are_refused_with_a_reason) {
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"--port http", "--port needs a number from 1 to 65535"},
      {"--port 70000", "--port needs a number"},
      {"--port", "--port needs a number"},
      // A secret on the command line shows in the process list.
      {"--app key:secret", "--app is gone"},
      {"--apps-file", "--apps-file needs the FILE"},
      {"--db", "--db needs the FILE"},
      {"--db --port 1", "--db needs the FILE"},
      {"--db postgresql://sc:hunter2@127.0.0.1:5432/board",
       "--db must not hold the PostgreSQL password"},
      {"--db postgres://sc:@db/board", "--db must not hold the PostgreSQL password"},
      {"--db postgresql://sc@db/board?sslmode=require&password=hunter2",
       "--db must not hold the PostgreSQL password"},
      {"--config", "--config needs the FILE"},
      {"--trusted-proxy", "--trusted-proxy needs the ADDRESS"},
      {"--threads 0", "--threads needs a number from 1 to 256"},
      {"--threads many", "--threads needs a number"},
      {"--verbose", "unknown option --verbose"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_NE(server_options::parse(words(c.line)).error.find(c.reason), std::string::npos)
        << server_options::parse(words(c.line)).error;
  }
}

// What an engineer sees first: the built server's --help on standard output, every option and the
// two settings that point the game at it.
TEST(server_options_test, the_server_lists_its_options_on_help) {
  const auto help = fixtures::run("'" SC_BUILD_DIR "/bin/scoreboard-server' --help 2>&1");
  const auto& out = help.output;
  EXPECT_TRUE(help.exited_zero) << out;
  for (const char* word : {"--db FILE", "--port N", "--apps-file FILE", "--config FILE", "--help",
                           "--set scoreboard_url=http://127.0.0.1:N",
                           "--set remote_config_url=http://127.0.0.1:N/config.json"})
    EXPECT_NE(out.find(word), std::string::npos) << word << "\n" << out;
}

}  // namespace
