#include "protocol/scoreboard_calls.h"

#include <nlohmann/json.hpp>

namespace protocol {

namespace {

// A text field; "" when it is missing, empty or not a text.
std::string text_of(const nlohmann::json& body, const char* key) {
  if (!body.is_object()) return {};
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string registration::body() const {
  auto out = nlohmann::json{{"name", name}, {"password", password}, {"email", email}};
  if (secret && !secret->empty()) out["secret"] = *secret;
  return out.dump();
}

registration registration::read(const nlohmann::json& body) {
  registration r{text_of(body, "name"), text_of(body, "password"), text_of(body, "email"), {}};
  if (!body.is_object()) return r;
  if (const auto it = body.find("secret"); it != body.end() && !it->is_null())
    r.secret = it->is_string() ? it->get<std::string>() : std::string();
  return r;
}

std::string score_submission::body() const {
  auto out = nlohmann::json{{"game", game}, {"user", user}, {"score", score.value_or(0)}};
  if (!token.empty()) out["token"] = token;
  return out.dump();
}

score_submission score_submission::read(const nlohmann::json& body) {
  score_submission s{text_of(body, "game"), text_of(body, "user"), {}, text_of(body, "token")};
  if (!body.is_object()) return s;
  if (const auto it = body.find("score"); it != body.end() && it->is_number())
    s.score = it->get<double>();
  return s;
}

std::string top_query::body() const {
  return nlohmann::json{{"game", game}, {"max", max.value_or(0)}}.dump();
}

top_query top_query::read(const nlohmann::json& body) {
  top_query q{text_of(body, "game"), {}};
  if (!body.is_object()) return q;
  if (const auto it = body.find("max"); it != body.end() && it->is_number_integer())
    q.max = it->get<long long>();
  return q;
}

std::string rank_query::body() const {
  return nlohmann::json{{"game", game}, {"user", user}}.dump();
}

rank_query rank_query::read(const nlohmann::json& body) {
  return {text_of(body, "game"), text_of(body, "user")};
}

std::string problem_report::body() const {
  return nlohmann::json{{"language", language}, {"image", image},     {"reason", reason},
                        {"text", text},         {"version", version}, {"user", user}}
      .dump();
}

std::optional<problem_report> problem_report::read(const nlohmann::json& body) {
  problem_report r;
  if (!body.is_object()) return std::nullopt;
  for (auto [key, field] : {std::pair{"language", &r.language},
                            {"image", &r.image},
                            {"reason", &r.reason},
                            {"text", &r.text},
                            {"version", &r.version},
                            {"user", &r.user}}) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) continue;
    if (!it->is_string()) return std::nullopt;
    *field = it->get<std::string>();
  }
  return r;
}

}  // namespace protocol
