#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;
namespace httplib {
class Server;
}

// Our scoreboard server: apps (API key and secret), users and scores in SQLite, over HTTP (or
// HTTPS with a certificate), on loopback unless told another address. Every request must carry
// the app's key and an HMAC of the request made with its secret; passwords are kept only as salted
// PBKDF2 hashes. It can also serve the browser game's files, so that the page, the scoreboard and
// the configuration document share one origin.
class scoreboard_server {
 public:
  scoreboard_server();
  ~scoreboard_server();
  scoreboard_server(const scoreboard_server&) = delete;
  scoreboard_server& operator=(const scoreboard_server&) = delete;

  // Where it listens and how.
  struct endpoint {
    std::string host = "127.0.0.1";
    int port = 0;                             // 0: any free port
    std::filesystem::path tls_cert, tls_key;  // both set: HTTPS
  };
  // Opens (or creates) the database and listens on 127.0.0.1:port (0: any free port); false with a
  // reason when either fails.
  bool start(const std::filesystem::path& database, int port, std::string* error);
  bool start(const std::filesystem::path& database, const endpoint& where, std::string* error);
  void stop();
  int port() const { return port_; }
  std::string base_url() const;

  // Also served: the browser game's files under `dir`, the page at "/". Set before start.
  void set_web_root(std::filesystem::path dir) { web_root_ = std::move(dir); }

  // Also served: a remote configuration document at /config.json, when one is set.
  void set_config_document(std::string json);

  bool add_app(const std::string& api_key, const std::string& secret_key);
  bool add_score(const std::string& game, const std::string& user, double value);
  int user_count();
  std::optional<double> best(const std::string& game, const std::string& user);

  // What a request's handler answers: status and JSON body.
  struct reply {
    int status;
    std::string body;
  };
  // Handles one POST: checks the signature, then /users, /scores or /top.
  reply handle(const std::string& path, const std::string& body, const std::string& api_key,
               const std::string& timestamp, const std::string& signature);

 private:
  bool exec(const char* sql);
  std::optional<std::string> secret_of(const std::string& api_key);

  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = 0;
  endpoint where_;
  std::filesystem::path web_root_;
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::string config_;
};
