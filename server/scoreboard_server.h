#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "server/app_keys.h"
#include "server/http_request.h"
#include "server/http_response.h"

class http_server;
class score_store;
class worker_pool;
class web_files;
class rate_limiter;

// Our scoreboard server: users and each player's best scores in a database (SQLite, or PostgreSQL
// shared by many instances), over HTTP (or HTTPS with a certificate), on loopback unless told
// another address. Every request must carry an app's key, a timestamp, a nonce used once and an
// HMAC of the request made with the app's secret; passwords are kept only as salted PBKDF2 hashes,
// and a registered name takes scores only with its player's token. It holds nothing a request
// needs in its own memory beyond its configuration, so any number of instances can share one
// database. It can also serve the browser game's files, so that the page, the scoreboard and the
// configuration document share one origin.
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
    // Threads answering requests; 0 picks by engine: one a core on SQLite, whose reads never
    // wait (fewer threads keep the readers' caches warm and spare switches), and 16 on
    // PostgreSQL, where each read waits for a round trip to the database.
    int threads = 0;
    std::size_t max_connections = 0;     // 0: as the file limit allows
    std::size_t max_per_address = 256;   // a trusted proxy's connections are not counted
    int registrations_per_address = 10;  // a minute, from one client's address
    int registrations_per_app = 50;      // a second, with one app key
    // How long one call to a database server may take before the request is answered 503.
    std::chrono::milliseconds db_deadline{5000};
    // A database server not reachable yet is waited for (the service), not an error (tests).
    bool wait_for_database = false;
    // How long a board's top list is answered from memory on a shared database (0: never).
    std::chrono::milliseconds top_cache{500};
  };
  // Opens (or creates) the database ("sqlite:FILE", a plain FILE or "postgresql://...") and
  // listens on 127.0.0.1:port (0: any free port); false with a reason when either fails.
  bool start(const std::string& database, int port, std::string* error);
  bool start(const std::string& database, const endpoint& where, std::string* error);
  void stop();
  int port() const { return port_; }
  std::string base_url() const;

  // Also served: the browser game's files under `dir`, the page at "/". Set before start.
  void set_web_root(std::filesystem::path dir) { web_root_ = std::move(dir); }

  // The server's clock in ms since the epoch (the system's by default); a test moves it to stand
  // for a device whose clock is off. Set before start.
  void set_clock(std::function<long long()> now_ms) { clock_ = std::move(now_ms); }

  // Also served: a remote configuration document at /config.json, when one is set.
  void set_config_document(std::string json);

  // The apps allowed to call: `set_apps` replaces them all (a key left out stops working),
  // `add_app` adds one.
  void set_apps(const app_keys::pairs& apps) { apps_.replace(apps); }
  bool add_app(const std::string& api_key, const std::string& secret_key);
  // The proxies (HAProxy in front of many instances) whose X-Forwarded-For names the client:
  // from any other peer the header is ignored, so a client cannot choose its own address. Set
  // before start.
  void set_trusted_proxies(std::vector<std::string> addresses) {
    trusted_proxies_ = std::move(addresses);
  }
  // Stored as is, without the rules a client's score must keep.
  bool add_score(const std::string& game, const std::string& user, double value);
  int user_count();
  std::optional<double> best(const std::string& game, const std::string& user);
  score_store* store() { return store_.get(); }

  // What a request's handler answers: status and JSON body.
  struct reply {
    int status;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers = {};
  };
  // Handles one call (a POST): checks the key, the time, the nonce and the signature, then
  // answers it by its route: /users, /scores, /top, /rank or /reports.
  reply handle(const http_request& request);
  // The same, answering through `done` (on the thread that committed a write).
  void handle_async(const http_request& request, std::function<void(reply)> done);
  // Any request: the POST calls, /config.json and the game's files.
  http_response respond(const http_request& request);
  void respond_async(const http_request& request, std::function<void(http_response)> done);

 private:
  // A request as its route's handler sees it, and the table of routes (scoreboard_server.cpp).
  struct call;
  struct route;
  using reply_fn = std::function<void(reply)>;
  static const route* find_route(std::string_view method, std::string_view path);
  // The routes' handlers: each answers through `done`, at once or from the thread that committed
  // its write.
  void health(const call& c, reply_fn done);
  void config_document(const call& c, reply_fn done);
  void register_user(const call& c, reply_fn done);
  void submit_score(const call& c, reply_fn done);
  void top_list(const call& c, reply_fn done);
  void standing(const call& c, reply_fn done);
  void take_report(const call& c, reply_fn done);
  // The refusal of a call beyond its route's rate, once its body has been judged; none within it.
  std::optional<reply> over_limit(const call& c);
  http_response serve_file(const http_request& request);

  std::unique_ptr<score_store> store_;
  std::unique_ptr<worker_pool> hashing_;
  std::unique_ptr<http_server> front_;
  int port_ = 0;
  endpoint where_;
  std::filesystem::path web_root_;
  std::shared_ptr<web_files> files_;
  long long not_before_s_ = 0;
  std::function<long long()> clock_;
  // Registrations: a few a minute from one address, a bounded rate from one app key.
  std::unique_ptr<rate_limiter> registrations_by_address_,
      registrations_by_app_;  // requests signed before this second are refused
  app_keys apps_;
  std::vector<std::string> trusted_proxies_;
  std::string client_address(const http_request& request) const;
  std::shared_mutex config_mutex_;
  std::string config_;
};
