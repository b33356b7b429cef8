#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/scenario_words.h"

namespace scenario {
class step_runner;
}
class monkey_dice;

// One monkey session, all of it drawn from its seed: the runner's fresh headless app with the game
// installed, a random device, language and preference store (odd values included), the launch,
// then random moves until its frames are spent or the game quits, with the invariants checked
// after every frame.
class monkey_session {
 public:
  struct outcome {
    long long frames = 0;
    // The first broken invariant and the frame after which it was found.
    std::optional<std::string> broken;
    long long broken_at = 0;
    // The set-up as scenario steps, the last moves and the last log lines, for the report.
    std::vector<std::string> setup;
    std::deque<std::string> moves;
    std::deque<std::string> log;
  };

  // `trace`, when given, hears every move as it is made; `progress`, when given, holds the frame
  // under way (the frames run, once the session is over), for whoever outlives a crash.
  explicit monkey_session(std::uint64_t seed, std::ostream* trace = nullptr,
                          std::atomic<long long>* progress = nullptr)
      : seed_(seed), trace_(trace), progress_(progress) {}

  outcome run();

 private:
  // The set-up steps, each run through the scenario runner's own table and kept for the report.
  bool step(scenario::step_runner& steps, std::vector<scenario::word> words, outcome& out);
  bool set_up(scenario::step_runner& steps, monkey_dice& dice, outcome& out);
  bool fill_store(scenario::step_runner& steps, monkey_dice& dice, outcome& out);
  void at(long long frame) {
    if (progress_) progress_->store(frame);
  }

  std::uint64_t seed_;
  std::ostream* trace_;
  std::atomic<long long>* progress_;
};
