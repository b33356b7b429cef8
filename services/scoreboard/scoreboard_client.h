#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "protocol/scoreboard_calls.h"
#include "protocol/scoreboard_reply.h"

#include "engine/fwd.h"

namespace services {

// The records of the wire, as the game knows them: a ranking's scores, an answer, a report.
using protocol::game_record;
using protocol::problem_report;
using protocol::score_entry;

// A request's callback object, handed to the client, which owns it until it calls back exactly one
// of the two, in the frame loop.
class scoreboard_callback {
 public:
  virtual ~scoreboard_callback() = default;
  virtual void OnSuccess(const game_record& response) = 0;
  virtual void OnException(const std::string& ex) = 0;
  // A request that failed, with the server's HTTP status (0 when no answer came back at all); by
  // default only the reason reaches OnException.
  virtual void OnFailure(long status, const std::string& ex) {
    (void)status;
    OnException(ex);
  }
};

// The client of our scoreboard server: users, scores, top-N rankings, a player's own rank and
// reports of wrong questions over HTTP, each request written and signed with the app's secret key
// as the protocol says (protocol/). Requests run in the frame loop and call back there. It lives on
// a kept object of its own, made on first use.
class scoreboard_client : public engine::component {
 public:
  SC_COMPONENT(scoreboard_client)
  static void register_class(engine::app& a);
  static scoreboard_client& get();

  void initialize(const std::string& api_key, const std::string& secret_key);
  // `owner_secret`: the device's own secret (64 hexadecimal digits, made once and kept), which
  // becomes the player's token; a creation sent again with it, its first answer lost, is answered
  // as the first was. Empty: the server makes the token.
  void create_user(const std::string& name, const std::string& password, const std::string& email,
                   std::unique_ptr<scoreboard_callback> callback,
                   const std::string& owner_secret = "");
  // A new owner secret: 32 random bytes in hexadecimal.
  static std::string new_owner_secret();
  // How far the server's clock is ahead of this device's, in seconds, as its last refusal of a
  // request's time said; requests are signed by the server's time from then on.
  long long clock_offset() const { return clock_offset_s_; }
  // `token`: the player's token from the registration, empty when the name was never registered.
  void save_user_score(const std::string& game, const std::string& user, double score,
                       const std::string& token, std::unique_ptr<scoreboard_callback> callback);
  void get_top_n_rankers(const std::string& game, int max,
                         std::unique_ptr<scoreboard_callback> callback);
  // The player's own place on the board; a player without a score there fails with status 404.
  void get_rank(const std::string& game, const std::string& user,
                std::unique_ptr<scoreboard_callback> callback);
  // Sends a report of a wrong question; the server takes at most ten a day from one player or
  // address and answers 429 to the rest.
  void send_report(const problem_report& report, std::unique_ptr<scoreboard_callback> callback);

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
    std::string path, body;  // to sign and send again, once, by the server's clock
    bool resent = false;
  };
  void send(const std::string& path, const std::string& body,
            std::unique_ptr<scoreboard_callback> callback, bool resent = false);
  std::shared_ptr<engine::web_request> signed_request(const std::string& path,
                                                      const std::string& body);
  // A refusal of the request's time: keeps the server's clock and says so.
  bool learned_clock(const engine::web_request& r);
  void refuse(std::string why, std::unique_ptr<scoreboard_callback> callback);

  std::string api_key_, secret_key_;
  long long clock_offset_s_ = 0;
  std::vector<pending> pending_;
};

}  // namespace services
