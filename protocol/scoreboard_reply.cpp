#include "protocol/scoreboard_reply.h"

#include <nlohmann/json.hpp>

namespace protocol {

std::optional<game_record> game_record::read(const std::string& body) {
  const auto tree = nlohmann::json::parse(body, nullptr, false);
  if (tree.is_discarded() || !tree.is_object()) return std::nullopt;
  game_record record;
  if (auto g = tree.find("game"); g != tree.end() && g->is_string())
    record.name = g->get<std::string>();
  if (auto t = tree.find("token"); t != tree.end() && t->is_string())
    record.token = t->get<std::string>();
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
  return record;
}

std::string refusal::body() const {
  auto out = nlohmann::json{{"error", error}, {"why", why}};
  if (server_time) out["server_time"] = *server_time;
  return out.dump();
}

std::optional<refusal> refusal::read(const std::string& body) {
  const auto tree = nlohmann::json::parse(body, nullptr, false);
  if (!tree.is_object()) return std::nullopt;
  const auto error = tree.find("error");
  if (error == tree.end() || !error->is_string()) return std::nullopt;
  refusal r{error->get<std::string>(), tree.value("why", "")};
  if (auto t = tree.find("server_time"); t != tree.end() && t->is_number_integer())
    r.server_time = t->get<long long>();
  return r;
}

}  // namespace protocol
