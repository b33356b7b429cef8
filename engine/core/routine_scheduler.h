#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class game_clock;
class logger;

// Runs the timed routines of all components on the main thread. Within a frame the routines whose
// waits are over resume in the order in which they were started.
class routine_scheduler {
 public:
  routine_scheduler(const game_clock& clock, logger& log) : clock_(clock), log_(log) {}
  ~routine_scheduler();

  // Takes the routine, runs it at once up to its first wait, and keeps it for its owner.
  void start(std::uint64_t owner, std::string owner_name, routine r);
  void stop_owner(std::uint64_t owner);
  void stop_all();

  // The three passes of a frame.
  void resume_timed();
  void resume_polled();
  void resume_end_of_frame();

  std::size_t count() const { return entries_.size(); }
  std::size_t count_owned_by(std::uint64_t owner) const;

  // Called by the awaitables.
  void wait_time(routine::handle_type h, double seconds);
  void wait_frame_end(routine::handle_type h);
  void wait_pred(routine::handle_type h, std::function<bool()> pred);

 private:
  enum class wait_kind { none, timed, frame_end, pred };
  struct entry {
    std::uint64_t owner = 0;
    std::string owner_name;
    routine::handle_type h;
    wait_kind kind = wait_kind::none;
    double deadline = 0;
    bool resumed_from_timed = false;
    std::function<bool()> pred;
    bool running = false;
    bool stopped = false;
  };
  void resume(std::uint64_t id);
  void finish_if_done(std::uint64_t id);
  template <class Ready>
  void resume_where(wait_kind kind, Ready ready);
  entry* entry_of(routine::handle_type h);

  const game_clock& clock_;
  logger& log_;
  std::map<std::uint64_t, entry> entries_;
  std::uint64_t next_id_ = 1;
};

}  // namespace engine
