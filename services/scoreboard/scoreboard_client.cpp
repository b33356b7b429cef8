#include "services/scoreboard/scoreboard_client.h"

#include <chrono>

#include "engine/app/app.h"
#include "engine/net/web_client.h"
#include "engine/net/web_request.h"
#include "protocol/request_signature.h"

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
  auto req = engine::web_request::post(
      app().settings().get("scoreboard_url") + path, body, "application/json",
      protocol::request_signature::headers(api_key_, secret_key_, path,
                                           now.count() + clock_offset_s_, body));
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
  const auto refusal = protocol::refusal::read(r.text());
  if (!refusal || refusal->error != "timestamp" || !refusal->server_time) return false;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  clock_offset_s_ = *refusal->server_time - now;
  app().log().info("the scoreboard's clock is " + std::to_string(clock_offset_s_) +
                   " s off this device's; requests are signed by the scoreboard's from now on");
  return true;
}

std::string scoreboard_client::new_owner_secret() {
  return protocol::request_signature::new_secret();
}

void scoreboard_client::create_user(const std::string& name, const std::string& password,
                                    const std::string& email,
                                    std::unique_ptr<scoreboard_callback> callback,
                                    const std::string& owner_secret) {
  if (name.empty()) return refuse("the user name is empty", std::move(callback));
  if (!owner_secret.empty()) app().log().mark_secret(owner_secret);
  const protocol::registration call{name, password, email, owner_secret};
  send(call.path, call.body(), std::move(callback));
}

void scoreboard_client::save_user_score(const std::string& game, const std::string& user,
                                        double score, const std::string& token,
                                        std::unique_ptr<scoreboard_callback> callback) {
  if (game.empty() || user.empty())
    return refuse("the game or user name is empty", std::move(callback));
  if (!token.empty()) app().log().mark_secret(token);
  const protocol::score_submission call{game, user, score, token};
  send(call.path, call.body(), std::move(callback));
}

void scoreboard_client::get_top_n_rankers(const std::string& game, int max,
                                          std::unique_ptr<scoreboard_callback> callback) {
  if (game.empty()) return refuse("the game name is empty", std::move(callback));
  const protocol::top_query call{game, max};
  send(call.path, call.body(), std::move(callback));
}

void scoreboard_client::get_rank(const std::string& game, const std::string& user,
                                 std::unique_ptr<scoreboard_callback> callback) {
  if (game.empty() || user.empty())
    return refuse("the game or user name is empty", std::move(callback));
  const protocol::rank_query call{game, user};
  send(call.path, call.body(), std::move(callback));
}

void scoreboard_client::send_report(const problem_report& report,
                                    std::unique_ptr<scoreboard_callback> callback) {
  send(report.path, report.body(), std::move(callback));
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
    auto record = protocol::game_record::read(r.text());
    if (!record) {
      p.callback->OnException("the scoreboard's answer is not JSON");
      continue;
    }
    if (!record->token.empty()) app().log().mark_secret(record->token);
    p.callback->OnSuccess(*record);
  }
}

}  // namespace services
