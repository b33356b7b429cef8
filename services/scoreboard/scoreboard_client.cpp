#include "services/scoreboard/scoreboard_client.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/net/web_client.h"
#include "engine/net/web_request.h"
#include "services/scoreboard/request_signature.h"

namespace services {

void scoreboard_client::register_class(engine::app& a) {
  a.classes().add_component<scoreboard_client>();
}

scoreboard_client& scoreboard_client::get() {
  bool made = false;
  return engine::app::current().world().kept_service<scoreboard_client>("ScoreboardClient", made);
}

void scoreboard_client::initialize(const std::string& api_key, const std::string& secret_key) {
  api_key_ = api_key;
  secret_key_ = secret_key;
  app().log().mark_secret(secret_key);
}

void scoreboard_client::refuse(std::string why, std::unique_ptr<scoreboard_callback> callback) {
  pending p;
  p.callback = std::move(callback);
  p.refusal = std::move(why);
  p.frame = app().clock().frame();
  pending_.push_back(std::move(p));
}

std::shared_ptr<engine::web_request> scoreboard_client::signed_request(const std::string& path,
                                                                       const std::string& body) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // By the server's clock when the device's has been found off.
  const std::string stamp = std::to_string(now.count() + clock_offset_s_);
  const std::string nonce = request_signature::new_nonce();
  auto req = engine::web_request::post(
      app().settings().get("scoreboard_url") + path, body, "application/json",
      {"X-Api-Key: " + api_key_, "X-Timestamp: " + stamp, "X-Nonce: " + nonce,
       "X-Signature: " + request_signature::sign(secret_key_, "POST", path, stamp, nonce, body)});
  // A top list of a hundred rows is a few kilobytes; anything far larger is not the scoreboard.
  req->limit_body(
      engine::web_limits::body_bound(app().settings(), app().log(), "scoreboard_max_body_kb", 256));
  return req;
}

void scoreboard_client::send(const std::string& path, const std::string& body,
                             std::unique_ptr<scoreboard_callback> callback, bool resent) {
  if (api_key_.empty() || secret_key_.empty())
    return refuse("the client has no credentials", std::move(callback));
  auto req = signed_request(path, body);
  app().web().start(req);
  pending p;
  p.request = req;
  p.callback = std::move(callback);
  p.frame = app().clock().frame();
  p.path = path;
  p.body = body;
  p.resent = resent;
  pending_.push_back(std::move(p));
}

bool scoreboard_client::learned_clock(const engine::web_request& r) {
  if (r.status() != 401) return false;
  auto tree = nlohmann::json::parse(r.text(), nullptr, false);
  if (!tree.is_object() || tree.value("error", "") != "timestamp") return false;
  const auto server = tree.find("server_time");
  if (server == tree.end() || !server->is_number_integer()) return false;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  clock_offset_s_ = server->get<long long>() - now;
  app().log().info("the scoreboard's clock is " + std::to_string(clock_offset_s_) +
                   " s off this device's; requests are signed by the scoreboard's from now on");
  return true;
}

std::string scoreboard_client::new_owner_secret() {
  return request_signature::new_secret();
}

void scoreboard_client::create_user(const std::string& name, const std::string& password,
                                    const std::string& email,
                                    std::unique_ptr<scoreboard_callback> callback,
                                    const std::string& owner_secret) {
  if (name.empty()) return refuse("the user name is empty", std::move(callback));
  auto body = nlohmann::json{{"name", name}, {"password", password}, {"email", email}};
  if (!owner_secret.empty()) {
    app().log().mark_secret(owner_secret);
    body["secret"] = owner_secret;
  }
  send("/users", body.dump(), std::move(callback));
}

void scoreboard_client::save_user_score(const std::string& game, const std::string& user,
                                        double score, const std::string& token,
                                        std::unique_ptr<scoreboard_callback> callback) {
  if (game.empty() || user.empty())
    return refuse("the game or user name is empty", std::move(callback));
  auto body = nlohmann::json{{"game", game}, {"user", user}, {"score", score}};
  if (!token.empty()) {
    app().log().mark_secret(token);
    body["token"] = token;
  }
  send("/scores", body.dump(), std::move(callback));
}

void scoreboard_client::get_top_n_rankers(const std::string& game, int max,
                                          std::unique_ptr<scoreboard_callback> callback) {
  if (game.empty()) return refuse("the game name is empty", std::move(callback));
  send("/top", nlohmann::json{{"game", game}, {"max", max}}.dump(), std::move(callback));
}

void scoreboard_client::get_rank(const std::string& game, const std::string& user,
                                 std::unique_ptr<scoreboard_callback> callback) {
  if (game.empty() || user.empty())
    return refuse("the game or user name is empty", std::move(callback));
  send("/rank", nlohmann::json{{"game", game}, {"user", user}}.dump(), std::move(callback));
}

void scoreboard_client::send_report(const problem_report& report,
                                    std::unique_ptr<scoreboard_callback> callback) {
  send("/reports",
       nlohmann::json{{"language", report.language},
                      {"image", report.image},
                      {"reason", report.reason},
                      {"text", report.text},
                      {"version", report.version},
                      {"user", report.user}}
           .dump(),
       std::move(callback));
}

void scoreboard_client::console_log(const std::string& text) {
  if (debug_logging) app().log().info(text);
}

void scoreboard_client::update() {
  const auto frame = app().clock().frame();
  // Callbacks may start new requests: take the finished ones out first.
  std::vector<pending> done;
  for (auto it = pending_.begin(); it != pending_.end();) {
    const bool finished = it->request ? it->request->is_done() : it->frame < frame;
    if (finished) {
      done.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : done) {
    if (!p.request) {
      p.callback->OnFailure(0, p.refusal);
      continue;
    }
    auto& r = *p.request;
    // A device clock far off: sign again by the server's, once.
    if (r.result() == engine::web_result::protocol_error && !p.resent && learned_clock(r)) {
      send(p.path, p.body, std::move(p.callback), true);
      continue;
    }
    if (r.result() != engine::web_result::success) {
      const long status = r.result() == engine::web_result::protocol_error ? r.status() : 0;
      p.callback->OnFailure(status, r.error() + (r.text().empty() ? "" : ": " + r.text()));
      continue;
    }
    auto tree = nlohmann::json::parse(r.text(), nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) {
      p.callback->OnException("the scoreboard's answer is not JSON");
      continue;
    }
    game_record record;
    if (auto g = tree.find("game"); g != tree.end() && g->is_string())
      record.name = g->get<std::string>();
    if (auto t = tree.find("token"); t != tree.end() && t->is_string()) {
      record.token = t->get<std::string>();
      app().log().mark_secret(record.token);
    }
    auto whole = [&](const char* key, long long& out) {
      if (auto it = tree.find(key); it != tree.end() && it->is_number_integer())
        out = it->get<long long>();
    };
    whole("rank", record.rank);
    whole("players", record.players);
    if (auto v = tree.find("value"); v != tree.end() && v->is_number())
      record.best = v->get<double>();
    if (auto s = tree.find("scores"); s != tree.end() && s->is_array())
      for (auto& e : *s)
        if (e.is_object() && e.contains("user") && e["user"].is_string() && e.contains("value") &&
            e["value"].is_number())
          record.scores.push_back({e["user"].get<std::string>(), e["value"].get<double>()});
    p.callback->OnSuccess(record);
  }
}

}  // namespace services
