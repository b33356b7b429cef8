#pragma once

#include <cstdint>
#include <string>

#include "services/scoreboard/scoreboard_client.h"

// The callback of one report's sending: an answer lets the kept report go (taken, or refused for
// good: over the daily limit or not a report the server takes); no answer, or a server that
// cannot take it now (5xx), leaves it kept for the next launch.
class report_answer : public services::scoreboard_callback {
 public:
  explicit report_answer(std::int64_t id) : id_(id) {}
  void OnSuccess(const services::game_record& response) override;
  void OnException(const std::string& ex) override;
  void OnFailure(long status, const std::string& ex) override;

 private:
  std::int64_t id_;
};
