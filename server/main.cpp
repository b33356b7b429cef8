// scoreboard-server: our scoreboard on loopback, for playing the game with its leaderboard on one
// machine. `--help` lists the options.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "server/scoreboard_server.h"
#include "server/server_options.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) {
  g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string program =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "scoreboard-server";
  const auto options = server_options::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (options.help) {
    std::cout << server_options::help_text(program);
    return 0;
  }
  if (!options.error.empty()) {
    std::cerr << program << ": " << options.error << "\n"
              << "Run " << program << " --help for every option.\n";
    return 2;
  }
  std::string config;
  if (!options.config.empty()) {
    std::ifstream in(options.config);
    if (!in) {
      std::cerr << program << ": cannot read the configuration document " << options.config.string()
                << "\n";
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    config = ss.str();
  }
  scoreboard_server server;
  std::string error;
  if (!options.web.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(options.web / "index.html", ec)) {
      std::cerr << program << ": " << options.web.string()
                << " holds no browser game (index.html); make web builds one in build/web\n";
      return 2;
    }
    server.set_web_root(options.web);
  }
  scoreboard_server::endpoint where;
  where.host = options.host;
  where.port = options.port;
  where.tls_cert = options.tls_cert;
  where.tls_key = options.tls_key;
  if (!server.start(options.db, where, &error))
    return std::cerr << program << ": " << error << "\n", 1;
  for (auto& [k, s] : options.apps) server.add_app(k, s);
  if (!config.empty()) server.set_config_document(config);
  std::cout << "scoreboard at " << server.base_url() << "\n";
  if (!options.web.empty()) std::cout << "the game at " << server.base_url() << "/\n";
  std::cout << std::flush;
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return 0;
}
