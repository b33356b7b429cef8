#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The scoreboard server's command line: the database, the address and port, the apps allowed to
// call, the configuration document and the browser game to serve, the certificate for HTTPS, or
// the reason the line cannot be used.
class server_options {
 public:
  std::string db = "scoreboard.db";  // "sqlite:FILE", a plain FILE or "postgresql://..."
  std::string host = "127.0.0.1";
  int port = 8766;
  std::filesystem::path web;                 // empty: no game at /
  std::filesystem::path tls_cert, tls_key;   // both or neither
  std::filesystem::path apps_file;           // KEY:SECRET lines; empty: SCOREBOARD_APPS only
  std::filesystem::path config;              // empty: no /config.json
  std::vector<std::string> trusted_proxies;  // whose X-Forwarded-For names the client
  int threads = 0;                           // 0: as the engine suits
  std::size_t max_connections = 0;           // 0: as the file limit allows
  std::size_t max_per_address = 256;
  int registrations_per_address = 10;  // a minute
  int registrations_per_app = 50;      // a second
  int db_deadline_ms = 5000;
  int top_cache_ms = 500;
  // "" serves; "reports" lists the players' reports of wrong questions and exits.
  std::string command;
  bool help = false;
  std::string error;  // empty when the line is good

  // The arguments after the program's name.
  static server_options parse(const std::vector<std::string>& args);
  // Every option, and the settings that point the game at the server.
  static std::string help_text(const std::string& program);
};
