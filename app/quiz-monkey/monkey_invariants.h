#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/fwd.h"

// What must hold after every frame of any play, however odd: lives 0 to 7, a coin balance that
// play never takes below zero, a question counter within its play, a time scale of 0 or 1, at
// most one banner, the persistent shell object in place once launched, no programmer's mistake
// caught by the engine's checks, a time-out short of eight right answers that offers the revive
// before the result, and no panel a player opens (the picture credit, the report, the
// leaderboard, the winners, the registration card) opening without a tap on what opens it.
class monkey_invariants {
 public:
  explicit monkey_invariants(engine::app& a) : app_(a) {}

  // Called once the launch scene is loaded: from then on the shell object must stay.
  void launched() { launched_ = true; }
  // The handlers ("class.handler") of the controls the player tapped before the coming frame.
  void tapped(const std::vector<std::string>& handlers);
  // The first invariant the frame broke, said with the values found; nullopt when all hold.
  std::optional<std::string> check();
  // The last lines the game logged, oldest first, for the report of a broken invariant.
  const std::deque<std::string>& recent_log() const { return recent_log_; }

 private:
  std::optional<std::string> check_play();
  std::optional<std::string> check_coins();
  std::optional<std::string> check_shell();
  std::optional<std::string> check_log();
  std::optional<std::string> check_revive_offer();
  std::optional<std::string> check_panels_opened();

  engine::app& app_;
  bool launched_ = false;
  std::optional<int> coins_;  // the balance after the previous frame, when stored
  std::deque<std::string> recent_log_;
  std::vector<std::string> tapped_;  // since the last check
  // The play the time-out state belongs to, and whether its revive offer has shown since its
  // clock last ran out.
  const engine::component* play_ = nullptr;
  bool revive_seen_ = false;
  bool game_over_shown_ = false;
  std::map<std::string, bool> panel_shown_;  // by the field that holds the panel
};
