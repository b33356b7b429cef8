// The server at the end of its file descriptors: more idle connections than it may open files.
// It raises its soft limit to the hard one, and where even that is not enough it sheds the
// longest idle connection instead of failing to accept in a loop.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "tests/server/child_process.h"
#include "tests/server/signed_client.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SC_CLANG_SANITIZED 1
#endif
#endif
#ifndef SC_CLANG_SANITIZED
#define SC_CLANG_SANITIZED 0
#endif

namespace {

// Seconds of CPU the process has used, from /proc.
double cpu_seconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;  // fields 3..13 come before utime and stime
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

int connect_to(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  (void)::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  return fd;
}

// 64 files in all, the hard limit too. By default the server takes no more connections than
// leave room for its database, so the scoreboard answers; told to take far more, accept runs into
// EMFILE, and the server sheds idle connections and rests instead of spinning.
TEST(open_files_test, out_of_descriptors_the_server_sheds_idle_connections_and_keeps_answering) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("sc-open-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "config.json") << R"({"leaderboard_code":"SYYS"})";
#if defined(__SANITIZE_ADDRESS__) || SC_CLANG_SANITIZED
  // The sanitizers' own checks need file descriptors (a pipe to probe memory), which a process
  // that has run out of them cannot give: the sanitized build checks the capped server alone.
  const std::vector<bool> phases = {true};
#else
  const std::vector<bool> phases = {true, false};
#endif
  for (const bool capped_by_limit : phases) {
    std::vector<std::string> argv = {"prlimit",
                                     "--nofile=64:64",
                                     SC_BUILD_DIR "/bin/scoreboard-server",
                                     "--db",
                                     (dir / "b.db").string(),
                                     "--port",
                                     "0",
                                     "--config",
                                     (dir / "config.json").string(),
                                     "--max-per-address",
                                     "1000"};
    if (!capped_by_limit) argv.insert(argv.end(), {"--max-connections", "1000"});
    child_process server(argv, {"SCOREBOARD_APPS=key:secret"});
    const std::string line = server.line_with("scoreboard at http://127.0.0.1:");
    ASSERT_FALSE(line.empty()) << "the server did not start";
    const int port = std::stoi(line.substr(line.rfind(':') + 1));

    std::vector<int> idle;
    for (int i = 0; i < 150; ++i) idle.push_back(connect_to(port));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto answers = [&] {
      if (capped_by_limit)
        return signed_client("127.0.0.1", port).call("/top", {{"game", "G"}, {"max", 3}}).status;
      httplib::Client plain("127.0.0.1", port);
      plain.set_read_timeout(5);
      auto r = plain.Get("/config.json");
      return r ? r->status : 0;
    };
    EXPECT_EQ(answers(), 200) << (capped_by_limit ? "capped by the limit" : "past the limit");
    // Still holding them all, it rests: a loop that fails to accept would take a whole core.
    const double before = cpu_seconds(server.pid());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LT(cpu_seconds(server.pid()) - before, 0.5);
    EXPECT_EQ(answers(), 200);
    for (const int fd : idle) ::close(fd);
    server.kill(SIGKILL);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
