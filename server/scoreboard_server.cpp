#include "server/scoreboard_server.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "protocol/reply_writer.h"
#include "protocol/request_signature.h"
#include "protocol/scoreboard_calls.h"
#include "protocol/scoreboard_reply.h"
#include "server/http_server.h"
#include "server/rate_limiter.h"
#include "server/score_store.h"
#include "server/submission_rules.h"
#include "server/web_files.h"
#include "server/worker_pool.h"

namespace {

// How far a request's timestamp may stray from the server's clock, and how long its nonce is kept.
constexpr long long clock_slack_s = 300;
constexpr long long nonce_kept_ms = 2 * clock_slack_s * 1000 + 60000;

// The cores this process may run on (taskset narrows them).
int usable_cores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 2;
  return std::max(1, CPU_COUNT(&set));
}

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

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

std::string sha256_hex(const std::string& text) {
  unsigned char out[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out);
  return hex(out, sizeof out);
}

// A player's token: 32 random bytes in hexadecimal. Only its hash is kept.
std::string new_token() {
  unsigned char bytes[32];
  RAND_bytes(bytes, sizeof bytes);
  return hex(bytes, sizeof bytes);
}

// A refusal: what it is about (a word a client can act on) and why, in words.
std::string error_body(const std::string& kind, const std::string& why) {
  return protocol::refusal{kind, why}.body();
}

// The one answer for an unknown key, a bad signature or a malformed nonce: a caller learns
// nothing about which keys exist. Only a request signed right hears more (its time, its nonce).
scoreboard_server::reply refused() {
  return {401, error_body("signature", "the request is not signed with a known app's key")};
}

// The answer for a write that did not go through, if it did not.
std::optional<scoreboard_server::reply> answer_for(score_store::outcome o) {
  switch (o) {
    case score_store::outcome::replayed:
      return scoreboard_server::reply{
          401, error_body("replayed", "this request was taken before; sign a new one")};
    case score_store::outcome::failed:
      return scoreboard_server::reply{
          503, error_body("unavailable", "the scoreboard cannot keep it now; try again")};
    case score_store::outcome::done:
    case score_store::outcome::refused:
    case score_store::outcome::not_theirs:
      break;
  }
  return std::nullopt;
}

bool owner_secret_looks_right(const std::string& s) {
  return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool nonce_looks_right(const std::string& n) {
  if (n.size() < 16 || n.size() > 64) return false;
  for (char ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') return false;
  return true;
}

}  // namespace

scoreboard_server::scoreboard_server() = default;

scoreboard_server::~scoreboard_server() {
  stop();
}

bool scoreboard_server::start(const std::string& database, int port, std::string* error) {
  endpoint where;
  where.port = port;
  return start(database, where, error);
}

std::string scoreboard_server::base_url() const {
  const bool v6 = where_.host.find(':') != std::string::npos;
  return (where_.tls_cert.empty() ? "http://" : "https://") +
         (v6 ? "[" + where_.host + "]" : where_.host) + ":" + std::to_string(port_);
}

bool scoreboard_server::start(const std::string& database, const endpoint& where,
                              std::string* error) {
  where_ = where;
  score_store::open_options opened;
  opened.deadline = where.db_deadline;
  opened.wait_for_database = where.wait_for_database;
  opened.top_cache = where.top_cache;
  store_ = score_store::open(database, error, opened);
  if (!store_) return false;
  // Nonces kept in memory are forgotten with the process: a request signed before this start
  // could be sent again unnoticed, so none is taken. (A client signs with the time of its own
  // request, so only a replay, or a request caught in the restart, falls before it.)
  if (!clock_) clock_ = now_ms;
  not_before_s_ = store_->nonces_outlive_the_process() ? 0 : clock_() / 1000;
  // The slow hash of a registration runs on half the cores at most, and below the readers: a flood
  // of registrations slows the registrations, not the top lists.
  registrations_by_address_ =
      std::make_unique<rate_limiter>(where.registrations_per_address, 60000);
  registrations_by_app_ = std::make_unique<rate_limiter>(where.registrations_per_app, 1000);
  hashing_ = std::make_unique<worker_pool>(std::max(1, usable_cores() / 2), 256, 10);
  if (!web_root_.empty()) files_ = std::make_shared<web_files>(web_root_);
  http_server::options o;
  o.host = where.host;
  o.port = where.port;
  const bool shared =
      database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
  o.threads = where.threads > 0 ? where.threads : shared ? 16 : std::max(2, usable_cores());
  o.max_connections = where.max_connections;
  o.max_per_address = where.max_per_address;
  o.unlimited_peers = trusted_proxies_;
  o.tls_cert = where.tls_cert.string();
  o.tls_key = where.tls_key.string();
  front_ =
      std::make_unique<http_server>(o, [this](const http_request& r, http_server::responder out) {
        respond_async(r, [out](http_response answer) { out.answer(std::move(answer)); });
      });
  if (!front_->start(error)) {
    front_.reset();
    return false;
  }
  port_ = front_->port();
  return true;
}

void scoreboard_server::stop() {
  if (front_) front_->stop();
}

void scoreboard_server::set_config_document(std::string json) {
  std::unique_lock lock(config_mutex_);
  config_ = std::move(json);
}

bool scoreboard_server::add_app(const std::string& api_key, const std::string& secret_key) {
  apps_.add(api_key, secret_key);
  return true;
}

bool scoreboard_server::add_score(const std::string& game, const std::string& user, double value) {
  score_store::score s;
  s.board = game;
  s.user = user;
  s.value = value;
  s.now_ms = now_ms();
  return store_ && store_->add_score(s, nullptr) == score_store::outcome::done;
}

int scoreboard_server::user_count() {
  return store_ ? static_cast<int>(store_->user_count()) : 0;
}

std::optional<double> scoreboard_server::best(const std::string& game, const std::string& user) {
  if (!store_) return std::nullopt;
  return store_->best(game, user);
}

namespace {
// Waits for an answer that comes through a callback.
template <typename T, typename Start>
T wait_for(Start start) {
  std::mutex m;
  std::condition_variable cv;
  std::optional<T> out;
  start([&](T r) {
    std::lock_guard lock(m);
    out = std::move(r);
    cv.notify_one();  // under the lock: this frame must outlive the call
  });
  std::unique_lock lock(m);
  cv.wait(lock, [&] { return out.has_value(); });
  return std::move(*out);
}
// Characters, not bytes: a report's text is bounded as the player sees it.
std::size_t code_points(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool only_of(const std::string& s, std::size_t min, std::size_t max, const char* allowed) {
  return s.size() >= min && s.size() <= max && s.find_first_not_of(allowed) == std::string::npos;
}

// A report as a client sends it, checked: false with the reason when it is not one.
bool report_from(const nlohmann::json& in, score_store::report& r, std::string* why) {
  const auto sent = protocol::problem_report::read(in);
  if (!sent) return *why = "every field of a report is text", false;
  r.language = sent->language;
  r.image = sent->image;
  r.reason = sent->reason;
  r.text = sent->text;
  r.version = sent->version;
  r.user = sent->user;
  if (!only_of(r.language, 2, 8, "abcdefghijklmnopqrstuvwxyz-"))
    return *why = "the report needs the bank's language", false;
  if (!only_of(r.image, 1, 16, "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-"))
    return *why = "the report needs the question's image number", false;
  static const std::string reasons[] = {"wrong_answer", "two_right", "typo", "other"};
  if (std::find(std::begin(reasons), std::end(reasons), r.reason) == std::end(reasons))
    return *why = "the reason is one of wrong_answer, two_right, typo, other", false;
  // The player's words and the version may be left out; what is there is plain text.
  if (code_points(r.text) > 200 || (!r.text.empty() && !submission_rules::plain_text(r.text, 800)))
    return *why = "the text is at most 200 characters, without control characters", false;
  if (!r.version.empty() && !submission_rules::plain_text(r.version, 32))
    return *why = "the version is at most 32 characters of plain text", false;
  if (!r.user.empty()) {
    auto clean = submission_rules::clean_name(r.user, why);
    if (!clean) return false;
    r.user = *clean;
  }
  return true;
}

// A name field of a call, cleaned by the rule for names; none, with why, when it is missing or
// breaks the rule.
std::optional<std::string> judged_name(const std::string& text, const char* field,
                                       std::string* why) {
  if (text.empty()) {
    *why = std::string("the ") + field + " is missing";
    return std::nullopt;
  }
  return submission_rules::clean_name(text, why);
}

http_response as_response(scoreboard_server::reply r) {
  http_response out;
  out.status = r.status;
  out.body = std::move(r.body);
  out.headers = std::move(r.headers);
  return out;
}

// How a call's nonce is spent before its handler reads the call. Spent before anything else,
// without waiting for the disk: a crash of the machine may forget the last few, and each of those
// requests, sent again, changes nothing (a score the board has taken, a name that exists, a read).
enum class nonce_rule {
  none,   // an open GET: it is not signed
  spend,  // a write, and a call the server does not know: spent before its body is read
  // A score, where nonces are rows of a shared database: its nonce goes with the write, spent by
  // the batch's own statement of scores, and a body judged bad spends none (sent again, it is
  // answered the same). Where they live in memory it is spent as `spend` says.
  with_write,
  // A read changes nothing, so its replay is harmless. Where nonces are rows of a shared database
  // it keeps none: the row would cost it more than the read itself. In memory it spends its nonce
  // before its body is read...
  read,
  // ...or, the top list, together with the list (`spend_and_top`).
  read_with_answer,
};

// The rate a call is held to by the server itself, taken once its body has been judged (a
// malformed request costs none). The store keeps the reports' own bound (ten a day), in the same
// transaction as the report.
enum class rate_limit {
  none,
  registrations,  // from one address a minute, and with one app key a second
};

}  // namespace

// One request as its route's handler sees it. A handler that answers later copies what it needs:
// the call lasts only while the handler runs.
struct scoreboard_server::call {
  const http_request& request;
  const route& where;
  nlohmann::json body;  // the call's JSON object; null for a GET
  long long now_ms = 0;
  std::string api_key;
  score_store::nonce nonce;  // spent by the route's rule
  // Nonces live in this process's memory, where a read spends its own.
  bool reads_spend = false;
};

// One route: the method and path it answers, the limits it is held to, and its handler.
struct scoreboard_server::route {
  std::string_view method, path;
  nonce_rule nonce;
  rate_limit rate;
  void (scoreboard_server::*handler)(const call&, reply_fn);
};

const scoreboard_server::route* scoreboard_server::find_route(std::string_view method,
                                                              std::string_view path) {
  // Every POST is a call signed with an app's key (handle_async checks it before the route);
  // the GETs are open. Any other GET is one of the browser game's files.
  static const route routes[] = {
      {"GET", "/health", nonce_rule::none, rate_limit::none, &scoreboard_server::health},
      {"GET", "/config.json", nonce_rule::none, rate_limit::none,
       &scoreboard_server::config_document},
      {"POST", protocol::registration::path, nonce_rule::spend, rate_limit::registrations,
       &scoreboard_server::register_user},
      {"POST", protocol::score_submission::path, nonce_rule::with_write, rate_limit::none,
       &scoreboard_server::submit_score},
      {"POST", protocol::top_query::path, nonce_rule::read_with_answer, rate_limit::none,
       &scoreboard_server::top_list},
      {"POST", protocol::rank_query::path, nonce_rule::read, rate_limit::none,
       &scoreboard_server::standing},
      {"POST", protocol::problem_report::path, nonce_rule::spend, rate_limit::none,
       &scoreboard_server::take_report},
  };
  for (const auto& r : routes)
    if (r.method == method && r.path == path) return &r;
  return nullptr;
}

http_response scoreboard_server::respond(const http_request& request) {
  return wait_for<http_response>([&](auto done) { respond_async(request, std::move(done)); });
}

scoreboard_server::reply scoreboard_server::handle(const http_request& request) {
  return wait_for<reply>([&](auto done) { handle_async(request, std::move(done)); });
}

void scoreboard_server::respond_async(const http_request& request,
                                      std::function<void(http_response)> done) {
  if (request.method == "POST")
    return handle_async(request,
                        [done = std::move(done)](reply r) { done(as_response(std::move(r))); });
  if (request.method != "GET" && request.method != "HEAD") {
    http_response out;
    out.status = 405;
    out.body = error_body("method", "GET or POST");
    return done(out);
  }
  if (const route* r = find_route("GET", request.path)) {
    const call c{request, *r, nullptr, 0, {}, {}, false};
    return (this->*r->handler)(
        c, [done = std::move(done)](reply answer) { done(as_response(std::move(answer))); });
  }
  done(serve_file(request));
}

void scoreboard_server::handle_async(const http_request& request, reply_fn done) {
  if (!store_) return done({503, error_body("unavailable", "the server is not started")});
  const std::string& path = request.path;
  const std::string& body = request.body;
  const auto api_key = request.header("x-api-key");
  const auto timestamp = request.header("x-timestamp");
  const auto nonce = request.header("x-nonce");
  const auto secret = apps_.secret_of(api_key);
  // The signature is checked whether or not the key is known, so both take the same time.
  const bool signed_right = protocol::request_signature::equal(
      protocol::request_signature::sign(secret.value_or(""), "POST", path, timestamp, nonce, body),
      request.header("x-signature"));
  if (!secret || !signed_right || !nonce_looks_right(nonce)) return done(refused());
  const long long now = clock_();
  long long when = 0;
  auto [end, ec] = std::from_chars(timestamp.data(), timestamp.data() + timestamp.size(), when);
  if (ec != std::errc() || end != timestamp.data() + timestamp.size() ||
      when < now / 1000 - clock_slack_s || when > now / 1000 + clock_slack_s ||
      when < not_before_s_)
    // A device whose clock is off learns the server's, and signs again by it.
    return done(
        {401, protocol::refusal{"timestamp", "the request's time is too far from the server's",
                                now / 1000}
                  .body()});
  // A call the server does not know spends its nonce as a write does, and is answered once its
  // body has been read.
  const route* r = find_route("POST", path);
  const score_store::nonce spent{api_key, nonce, now + nonce_kept_ms};
  const bool reads_spend = !store_->nonces_outlive_the_process();
  const nonce_rule rule = r ? r->nonce : nonce_rule::spend;
  if (rule == nonce_rule::spend || (rule == nonce_rule::with_write && reads_spend) ||
      (rule == nonce_rule::read && reads_spend))
    if (auto a = answer_for(store_->spend(spent))) return done(*a);

  auto in = nlohmann::json::parse(body, nullptr, false);
  if (in.is_discarded() || !in.is_object())
    return done({400, error_body("body", "the body is not a JSON object")});
  if (!r) return done({404, error_body("missing", "no such call")});
  const call c{request, *r, std::move(in), now, api_key, spent, reads_spend};
  (this->*r->handler)(c, std::move(done));
}

std::optional<scoreboard_server::reply> scoreboard_server::over_limit(const call& c) {
  if (c.where.rate != rate_limit::registrations) return std::nullopt;
  // A player registers once; a client that keeps on is a script filling the board with names.
  const auto address = client_address(c.request);
  if (registrations_by_address_->take(address, c.now_ms) &&
      registrations_by_app_->take(c.api_key, c.now_ms))
    return std::nullopt;
  reply busy{429, error_body("limit", "too many registrations; try again later")};
  busy.headers.emplace_back(
      "Retry-After", std::to_string(std::max(registrations_by_address_->wait_s(address, c.now_ms),
                                             registrations_by_app_->wait_s(c.api_key, c.now_ms))));
  return busy;
}

void scoreboard_server::health(const call&, reply_fn done) {
  // For a load balancer's health check: whether the store answers and takes writes, said within
  // two seconds whatever the database does. An instance that cannot take writes is not healthy.
  const auto h = store_ ? store_->check_health(std::chrono::seconds(2)) : score_store::health{};
  const bool ok = h.reads && h.writes;
  nlohmann::json body{{"ok", ok}, {"reads", h.reads}, {"writes", h.writes}};
  if (!ok) body["why"] = store_ ? h.why : "the server is not started";
  done({ok ? 200 : 503, body.dump(), {{"Cache-Control", "no-store"}}});
}

void scoreboard_server::config_document(const call&, reply_fn done) {
  std::shared_lock lock(config_mutex_);
  if (config_.empty()) return done({404, error_body("missing", "no configuration document")});
  done({200, config_, {{"Cache-Control", "no-cache"}}});
}

http_response scoreboard_server::serve_file(const http_request& request) {
  http_response out;
  if (!files_) {
    out.status = 404;
    out.body = error_body("missing", "no such page");
    return out;
  }
  auto r =
      files_->get(request.path, request.header("accept-encoding"), request.header("if-none-match"));
  out.status = r.status;
  out.content_type = r.content_type;
  out.headers = std::move(r.headers);
  if (r.status != 304) out.body = std::move(r.body);
  return out;
}

void scoreboard_server::register_user(const call& c, reply_fn done) {
  const auto in = protocol::registration::read(c.body);
  std::string why;
  auto user = judged_name(in.name, "name", &why);
  if (!user) return done({400, error_body("name", why)});
  if (in.password.empty() || in.email.empty() || !submission_rules::plain_text(in.password, 256) ||
      !submission_rules::plain_text(in.email, submission_rules::max_email_bytes))
    return done({400, error_body("body", "name, password and email are needed")});
  // The device's own owner secret, when it sends one. The server keeps only its hash, and a
  // creation sent again with the same secret (its first answer lost) is answered as the first
  // was: a registration cannot half-succeed.
  if (in.secret && !owner_secret_looks_right(*in.secret))
    return done({400, error_body("body", "the secret is 64 hexadecimal digits")});
  const std::optional<std::string> owner = in.secret;
  if (auto busy = over_limit(c)) return done(*busy);
  // The slow hash runs on a pool of its own, one thread a core, so a flood of registrations
  // leaves the request threads free for everything else.
  auto work = [this, user = *user, password = in.password, email = in.email, owner, now = c.now_ms,
               done]() mutable {
    const std::string token = owner ? *owner : new_token();
    score_store::user u{user, hash_password(password), email, sha256_hex(token), now};
    store_->add_user_async(
        std::move(u), std::nullopt,
        [this, user, token, owner, done = std::move(done)](score_store::outcome o) {
          if (auto r = answer_for(o)) return done(*r);
          const reply made{200, protocol::reply_writer::registered(user, token)};
          if (o != score_store::outcome::refused) return done(made);
          const reply taken{409, error_body("taken", "the name belongs to another player")};
          if (!owner) return done(taken);
          // Taken: by this very device, whose first answer went astray, or by someone else.
          auto same_owner = [this, user, token, made, taken, done] {
            const auto reg = store_->registered(user);
            done(reg && protocol::request_signature::equal(reg->token_hash, sha256_hex(token))
                     ? made
                     : taken);
          };
          if (!hashing_->try_post(same_owner)) same_owner();
        });
  };
  if (!hashing_->try_post(std::move(work)))
    done({503, error_body("limit", "too many registrations at once; try again")});
}

void scoreboard_server::submit_score(const call& c, reply_fn done) {
  const auto in = protocol::score_submission::read(c.body);
  std::string why;
  auto game = judged_name(in.game, "game", &why);
  if (!game) return done({400, error_body("game", why)});
  auto user = judged_name(in.user, "user", &why);
  if (!user) return done({400, error_body("name", why)});
  if (!in.score || !submission_rules::valid_score(*in.score))
    return done({400, error_body("score", "the score must be a number, finite and not negative")});
  const double value = *in.score;
  score_store::score s;
  s.board = *game;
  s.user = *user;
  s.value = value;
  s.now_ms = c.now_ms;
  s.checked = true;
  s.per_ms = 1.0 / submission_rules::ms_per_question;
  s.first_max = submission_rules::open_first_max;
  // A registered name takes scores only with its player's token; it counts from registration.
  s.token_hash = in.token.empty() ? std::string() : sha256_hex(in.token);
  store_->add_score_async(
      std::move(s), c.reads_spend ? std::nullopt : std::optional(c.nonce),
      [game = *game, user = *user, value, done = std::move(done)](score_store::outcome o) {
        if (auto r = answer_for(o)) return done(*r);
        if (o == score_store::outcome::not_theirs)
          return done(
              {403, error_body("token", "this name takes scores only with its player's token")});
        if (o == score_store::outcome::refused)
          return done(
              {422, error_body("score", "the score rose faster than questions can be answered")});
        done({200, protocol::reply_writer::score_taken(game, user, value)});
      });
}

void scoreboard_server::top_list(const call& c, reply_fn done) {
  const auto in = protocol::top_query::read(c.body);
  std::string why;
  auto game = judged_name(in.game, "game", &why);
  if (!game) return done({400, error_body("game", why)});
  if (!in.max) return done({400, error_body("body", "game and max")});
  const int count = static_cast<int>(std::clamp<long long>(*in.max, 0, submission_rules::max_top));
  auto outcome = score_store::outcome::done;
  auto rows = c.reads_spend ? store_->spend_and_top(c.nonce, *game, count, &outcome)
                            : store_->top(*game, count);
  if (auto r = answer_for(outcome)) return done(*r);
  if (!rows)
    return done({503, error_body("unavailable", "the scoreboard cannot answer now; try again")});
  done({200, protocol::reply_writer::ranking(*game, *rows)});
}

void scoreboard_server::standing(const call& c, reply_fn done) {
  const auto in = protocol::rank_query::read(c.body);
  std::string why;
  auto game = judged_name(in.game, "game", &why);
  if (!game) return done({400, error_body("game", why)});
  auto user = judged_name(in.user, "user", &why);
  if (!user) return done({400, error_body("name", why)});
  store_->rank_async(
      *game, *user,
      [game = *game, user = *user, done = std::move(done)](
          std::optional<score_store::standing> standing, bool failed) {
        if (failed)
          return done({503, error_body("unavailable",
                                       "the scoreboard cannot answer now; try "
                                       "again")});
        if (!standing)
          return done({404, error_body("missing", "this player has no score on this board")});
        done({200, protocol::reply_writer::standing(game, user, standing->rank, standing->players,
                                                    standing->value)});
      });
}

void scoreboard_server::take_report(const call& c, reply_fn done) {
  score_store::report r;
  std::string why;
  if (!report_from(c.body, r, &why)) return done({400, error_body("body", why)});
  r.address = client_address(c.request);
  r.received_ms = c.now_ms;
  store_->add_report_async(std::move(r), std::nullopt,
                           [done = std::move(done)](score_store::outcome o) {
                             if (auto a = answer_for(o)) return done(*a);
                             if (o == score_store::outcome::refused)
                               return done({429, error_body("limit", "too many reports today")});
                             done({200, protocol::reply_writer::report_taken()});
                           });
}

std::string scoreboard_server::client_address(const http_request& request) const {
  if (std::find(trusted_proxies_.begin(), trusted_proxies_.end(), request.peer) ==
      trusted_proxies_.end())
    return request.peer;
  // The proxy adds the address it saw last: the entries before it are the client's own words.
  const std::string forwarded = request.header("x-forwarded-for");
  const auto comma = forwarded.rfind(',');
  std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
  last.erase(0, last.find_first_not_of(' '));
  last.erase(last.find_last_not_of(' ') + 1);
  return last.empty() ? request.peer : last;
}
