// scoreboard-server --db FILE [--port N] [--app KEY:SECRET]... [--config FILE]: our scoreboard on
// loopback, for playing the game with its leaderboard on one machine.
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "server/scoreboard_server.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) {
  g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
  std::string db = "scoreboard.db", config;
  int port = 8766;
  std::vector<std::pair<std::string, std::string>> apps;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--db" && i + 1 < argc) {
      db = argv[++i];
    } else if (a == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (a == "--app" && i + 1 < argc) {
      std::string kv = argv[++i];
      auto colon = kv.find(':');
      if (colon == std::string::npos) return std::cerr << "--app needs KEY:SECRET\n", 2;
      apps.emplace_back(kv.substr(0, colon), kv.substr(colon + 1));
    } else if (a == "--config" && i + 1 < argc) {
      std::ifstream in(argv[++i]);
      std::stringstream ss;
      ss << in.rdbuf();
      config = ss.str();
    } else {
      std::cerr << "usage: scoreboard-server --db FILE [--port N] [--app KEY:SECRET]... [--config "
                   "FILE]\n";
      return 2;
    }
  }
  scoreboard_server server;
  std::string error;
  if (!server.start(db, port, &error))
    return std::cerr << "scoreboard-server: " << error << "\n", 1;
  for (auto& [k, s] : apps) server.add_app(k, s);
  if (!config.empty()) server.set_config_document(config);
  std::cout << "scoreboard at " << server.base_url() << "\n" << std::flush;
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return 0;
}
