#include "server/scoreboard_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "server/web_files.h"
#include "services/scoreboard/request_signature.h"

namespace {

struct statement {
  sqlite3_stmt* s = nullptr;
  statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~statement() { sqlite3_finalize(s); }
  statement& text(int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  statement& real(int i, double v) {
    sqlite3_bind_double(s, i, v);
    return *this;
  }
  statement& integer(int i, long long v) {
    sqlite3_bind_int64(s, i, v);
    return *this;
  }
  int step() { return sqlite3_step(s); }
};

std::string hex(const unsigned char* p, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) (out += digits[p[i] >> 4]) += digits[p[i] & 0xF];
  return out;
}

// A salted PBKDF2-SHA256 hash of the password, "salt$hash" in hexadecimal.
std::string hash_password(const std::string& password) {
  unsigned char salt[16], out[32];
  RAND_bytes(salt, sizeof salt);
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, sizeof salt, 100000,
                    EVP_sha256(), sizeof out, out);
  return hex(salt, sizeof salt) + "$" + hex(out, sizeof out);
}

std::string error_body(const std::string& why) {
  return nlohmann::json{{"error", why}}.dump();
}

}  // namespace

scoreboard_server::scoreboard_server() = default;

scoreboard_server::~scoreboard_server() {
  stop();
  if (db_) sqlite3_close(db_);
}

bool scoreboard_server::exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool scoreboard_server::start(const std::filesystem::path& database, int port, std::string* error) {
  endpoint where;
  where.port = port;
  return start(database, where, error);
}

std::string scoreboard_server::base_url() const {
  const bool v6 = where_.host.find(':') != std::string::npos;
  return (where_.tls_cert.empty() ? "http://" : "https://") +
         (v6 ? "[" + where_.host + "]" : where_.host) + ":" + std::to_string(port_);
}

bool scoreboard_server::start(const std::filesystem::path& database, const endpoint& where,
                              std::string* error) {
  where_ = where;
  if (!where.tls_cert.empty() || !where.tls_key.empty()) {
    auto tls = std::make_unique<httplib::SSLServer>(where.tls_cert.c_str(), where.tls_key.c_str());
    if (!tls->is_valid()) {
      if (error)
        *error = "cannot use the certificate " + where.tls_cert.string() + " with the key " +
                 where.tls_key.string();
      return false;
    }
    http_ = std::move(tls);
  } else {
    http_ = std::make_unique<httplib::Server>();
  }
  if (sqlite3_open(database.c_str(), &db_) != SQLITE_OK ||
      !exec("CREATE TABLE IF NOT EXISTS apps (api_key TEXT PRIMARY KEY, secret_key TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS users (name TEXT PRIMARY KEY, password TEXT NOT NULL, "
            "email TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY AUTOINCREMENT, game TEXT "
            "NOT NULL, "
            "user TEXT NOT NULL, value REAL NOT NULL)")) {
    if (error) *error = "cannot open the scoreboard database " + database.string();
    return false;
  }
  http_->set_keep_alive_max_count(1);
  http_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    auto r = handle(req.path, req.body, req.get_header_value("X-Api-Key"),
                    req.get_header_value("X-Timestamp"), req.get_header_value("X-Signature"));
    res.status = r.status;
    res.set_content(r.body, "application/json");
  });
  http_->Get("/config.json", [this](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    if (config_.empty()) {
      res.status = 404;
      return;
    }
    res.set_content(config_, "application/json");
    res.set_header("Cache-Control", "no-cache");
  });
  if (!web_root_.empty()) {
    auto files = std::make_shared<web_files>(web_root_);
    http_->Get(".*", [files](const httplib::Request& req, httplib::Response& res) {
      auto r = files->get(req.path, req.get_header_value("Accept-Encoding"),
                          req.get_header_value("If-None-Match"));
      res.status = r.status;
      for (auto& [name, value] : r.headers) res.set_header(name, value);
      if (r.status != 304) res.set_content(std::move(r.body), r.content_type);
    });
  }
  const int port = where.port;
  port_ = port == 0 ? http_->bind_to_any_port(where.host)
                    : (http_->bind_to_port(where.host, port) ? port : -1);
  if (port_ <= 0) {
    if (error) *error = "cannot listen on " + where.host + ":" + std::to_string(port);
    return false;
  }
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void scoreboard_server::stop() {
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
}

void scoreboard_server::set_config_document(std::string json) {
  std::lock_guard lock(mutex_);
  config_ = std::move(json);
}

bool scoreboard_server::add_app(const std::string& api_key, const std::string& secret_key) {
  std::lock_guard lock(mutex_);
  return statement(db_, "INSERT OR REPLACE INTO apps (api_key, secret_key) VALUES (?, ?)")
             .text(1, api_key)
             .text(2, secret_key)
             .step() == SQLITE_DONE;
}

bool scoreboard_server::add_score(const std::string& game, const std::string& user, double value) {
  std::lock_guard lock(mutex_);
  return statement(db_, "INSERT INTO scores (game, user, value) VALUES (?, ?, ?)")
             .text(1, game)
             .text(2, user)
             .real(3, value)
             .step() == SQLITE_DONE;
}

int scoreboard_server::user_count() {
  std::lock_guard lock(mutex_);
  statement q(db_, "SELECT COUNT(*) FROM users");
  return q.step() == SQLITE_ROW ? sqlite3_column_int(q.s, 0) : 0;
}

std::optional<double> scoreboard_server::best(const std::string& game, const std::string& user) {
  std::lock_guard lock(mutex_);
  statement q(db_, "SELECT MAX(value) FROM scores WHERE game = ? AND user = ?");
  q.text(1, game).text(2, user);
  if (q.step() != SQLITE_ROW || sqlite3_column_type(q.s, 0) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_double(q.s, 0);
}

std::optional<std::string> scoreboard_server::secret_of(const std::string& api_key) {
  statement q(db_, "SELECT secret_key FROM apps WHERE api_key = ?");
  q.text(1, api_key);
  if (q.step() != SQLITE_ROW) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
}

scoreboard_server::reply scoreboard_server::handle(const std::string& path, const std::string& body,
                                                   const std::string& api_key,
                                                   const std::string& timestamp,
                                                   const std::string& signature) {
  std::lock_guard lock(mutex_);
  const auto secret = secret_of(api_key);
  if (!secret) return {401, error_body("unknown app")};
  const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  long long when = 0;
  try {
    when = std::stoll(timestamp);
  } catch (...) {
    return {401, error_body("bad timestamp")};
  }
  if (when < now - 300 || when > now + 300) return {401, error_body("stale request")};
  if (!services::request_signature::equal(
          services::request_signature::sign(*secret, "POST", path, timestamp, body), signature))
    return {401, error_body("bad signature")};
  auto in = nlohmann::json::parse(body, nullptr, false);
  if (in.is_discarded() || !in.is_object())
    return {400, error_body("the body is not a JSON object")};
  auto text = [&](const char* key) -> std::optional<std::string> {
    auto it = in.find(key);
    if (it == in.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
    return it->get<std::string>();
  };
  if (path == "/users") {
    auto name = text("name"), password = text("password"), email = text("email");
    if (!name || !password || !email)
      return {400, error_body("name, password and email are needed")};
    statement ins(db_, "INSERT INTO users (name, password, email) VALUES (?, ?, ?)");
    ins.text(1, *name).text(2, hash_password(*password)).text(3, *email);
    if (ins.step() != SQLITE_DONE) return {409, error_body("the user exists")};
    return {200, nlohmann::json{{"user", *name}}.dump()};
  }
  if (path == "/scores") {
    auto game = text("game"), user = text("user");
    auto score = in.find("score");
    if (!game || !user || score == in.end() || !score->is_number())
      return {400, error_body("game, user and score")};
    statement ins(db_, "INSERT INTO scores (game, user, value) VALUES (?, ?, ?)");
    ins.text(1, *game).text(2, *user).real(3, score->get<double>());
    if (ins.step() != SQLITE_DONE) return {500, error_body("the score could not be kept")};
    return {200, nlohmann::json{{"game", *game},
                                {"scores", {{{"user", *user}, {"value", score->get<double>()}}}}}
                     .dump()};
  }
  if (path == "/top") {
    auto game = text("game");
    auto max = in.find("max");
    if (!game || max == in.end() || !max->is_number_integer())
      return {400, error_body("game and max")};
    // Each player's best score, the best first; among equal scores, who got there first.
    statement q(db_,
                "SELECT user, MAX(value) AS best, MIN(id) AS first FROM scores WHERE game = ? "
                "GROUP BY user "
                "ORDER BY best DESC, first ASC LIMIT ?");
    q.text(1, *game).integer(2, std::max<long long>(0, max->get<long long>()));
    auto scores = nlohmann::json::array();
    while (q.step() == SQLITE_ROW)
      scores.push_back({{"user", reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0))},
                        {"value", sqlite3_column_double(q.s, 1)}});
    return {200, nlohmann::json{{"game", *game}, {"scores", scores}}.dump()};
  }
  return {404, error_body("no such call")};
}
