// scoreboard-server: our scoreboard on loopback, for playing the game with its leaderboard on one
// machine. `--help` lists the options.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "server/score_store.h"
#include "server/scoreboard_server.h"
#include "server/server_options.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_reload = 0;
void on_signal(int) {
  g_stop = 1;
}
void on_hangup(int) {
  g_reload = 1;
}

// The apps of the file and of SCOREBOARD_APPS, or null with the reason.
std::optional<app_keys::pairs> read_apps(const std::filesystem::path& file, std::string* error) {
  app_keys::pairs apps;
  if (!file.empty()) {
    std::ifstream in(file);
    if (!in) {
      *error = "cannot read the apps file " + file.string();
      return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto from_file = app_keys::parse(ss.str(), file.string(), error);
    if (!from_file) return std::nullopt;
    apps = *from_file;
  }
  if (const char* env = std::getenv("SCOREBOARD_APPS")) {
    auto from_env = app_keys::parse(env, "SCOREBOARD_APPS", error);
    if (!from_env) return std::nullopt;
    apps.insert(apps.end(), from_env->begin(), from_env->end());
  }
  return apps;
}
// For the question authors: each question's reports, the most reported first, with the
// reasons counted and the players' words.
int list_reports(const std::string& db, const std::string& program) {
  std::string error;
  const auto groups = score_store::reports_of(db, &error);
  if (!groups) return std::cerr << program << ": " << error << "\n", 1;
  if (groups->empty()) std::cout << "no reports\n";
  for (const auto& g : *groups) {
    std::cout << g.count << (g.count == 1 ? " report" : " reports") << "  " << g.language
              << " image " << g.image << "  (";
    const char* sep = "";
    for (const auto& [reason, n] : g.reasons) std::cout << sep << reason << " " << n, sep = ", ";
    std::cout << ")\n";
    for (const auto& t : g.texts) std::cout << "    \"" << t << "\"\n";
  }
  return 0;
}
// Every connection is a file descriptor: the soft limit (1,024 by default) goes up to the hard
// one, which an operator sets (LimitNOFILE in the packaged unit).
void raise_file_limit() {
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max) return;
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);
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
  if (options.command == "reports") return list_reports(options.db, program);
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
  std::string error;
  const auto apps = read_apps(options.apps_file, &error);
  if (!apps) return std::cerr << program << ": " << error << "\n", 2;
  if (apps->empty())
    std::cerr << program << ": no apps are allowed to call (--apps-file FILE or SCOREBOARD_APPS)\n";
  scoreboard_server server;
  server.set_trusted_proxies(options.trusted_proxies);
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
  where.threads = options.threads;
  where.max_connections = options.max_connections;
  where.max_per_address = options.max_per_address;
  where.registrations_per_address = options.registrations_per_address;
  where.registrations_per_app = options.registrations_per_app;
  where.db_deadline = std::chrono::milliseconds(options.db_deadline_ms);
  where.wait_for_database = true;
  where.top_cache = std::chrono::milliseconds(options.top_cache_ms);
  raise_file_limit();
  if (!server.start(options.db, where, &error))
    return std::cerr << program << ": " << error << "\n", 1;
  server.set_apps(*apps);
  if (!config.empty()) server.set_config_document(config);
  std::cout << "scoreboard at " << server.base_url() << "\n";
  if (!options.web.empty()) std::cout << "the game at " << server.base_url() << "/\n";
  std::cout << std::flush;
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  std::signal(SIGHUP, on_hangup);
  while (!g_stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!g_reload) continue;
    g_reload = 0;
    if (auto fresh = read_apps(options.apps_file, &error)) {
      server.set_apps(*fresh);
      std::cout << "apps read again: " << fresh->size() << "\n" << std::flush;
    } else {
      std::cerr << program << ": " << error << "; the apps stay as they were\n";
    }
  }
  return 0;
}
