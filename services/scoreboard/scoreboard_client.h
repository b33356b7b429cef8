#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

#include "engine/fwd.h"

namespace services {

// One score of a ranking.
struct score_entry {
  std::string user_name;
  double value = 0;
};

// What the scoreboard answers: the game and its scores in ranking order; the answer to a
// registration also carries the player's token, which every later score of that name needs.
struct game_record {
  std::string name;
  std::vector<score_entry> scores;
  std::string token = {};
};

// A request's callback object, handed to the client, which owns it until it calls back exactly one
// of the two, in the frame loop.
class scoreboard_callback {
 public:
  virtual ~scoreboard_callback() = default;
  virtual void OnSuccess(const game_record& response) = 0;
  virtual void OnException(const std::string& ex) = 0;
};

// The client of our scoreboard server: users, scores and top-N rankings over HTTP, each request
// signed with the app's secret key. Requests run in the frame loop and call back there. It lives on
// a kept object of its own, made on first use.
class scoreboard_client : public engine::component {
 public:
  SC_COMPONENT(scoreboard_client)
  static void register_class(engine::app& a);
  static scoreboard_client& get();

  void initialize(const std::string& api_key, const std::string& secret_key);
  void create_user(const std::string& name, const std::string& password, const std::string& email,
                   std::unique_ptr<scoreboard_callback> callback);
  // `token`: the player's token from the registration, empty when the name was never registered.
  void save_user_score(const std::string& game, const std::string& user, double score,
                       const std::string& token, std::unique_ptr<scoreboard_callback> callback);
  void get_top_n_rankers(const std::string& game, int max,
                         std::unique_ptr<scoreboard_callback> callback);

  // The client's own console log, written only while its debug logging is on.
  void console_log(const std::string& text);
  bool debug_logging = false;

  std::size_t in_flight() const { return pending_.size(); }

 protected:
  void update() override;
  bool wants_update() const override { return true; }

 private:
  struct pending {
    std::shared_ptr<engine::web_request> request;  // null: refused, fails at the next frame
    std::unique_ptr<scoreboard_callback> callback;
    std::string refusal;
    std::int64_t frame = 0;
  };
  void send(const std::string& path, const std::string& body,
            std::unique_ptr<scoreboard_callback> callback);
  void refuse(std::string why, std::unique_ptr<scoreboard_callback> callback);

  std::string api_key_, secret_key_;
  std::vector<pending> pending_;
};

}  // namespace services
