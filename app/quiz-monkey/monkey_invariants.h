#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/fwd.h"

// What must hold after every frame of any play, however odd: lives 0 to 7, a coin balance that
// play never takes below zero, a question counter within its play, a time scale of 0 or 1, at
// most one banner, the persistent shell object in place once launched, and no programmer's
// mistake caught by the engine's checks.
class monkey_invariants {
 public:
  explicit monkey_invariants(engine::app& a) : app_(a) {}

  // Called once the launch scene is loaded: from then on the shell object must stay.
  void launched() { launched_ = true; }
  // The first invariant the frame broke, said with the values found; nullopt when all hold.
  std::optional<std::string> check();
  // The last lines the game logged, oldest first, for the report of a broken invariant.
  const std::deque<std::string>& recent_log() const { return recent_log_; }

 private:
  std::optional<std::string> check_play();
  std::optional<std::string> check_coins();
  std::optional<std::string> check_shell();
  std::optional<std::string> check_log();

  engine::app& app_;
  bool launched_ = false;
  std::optional<int> coins_;  // the balance after the previous frame, when stored
  std::deque<std::string> recent_log_;
};
