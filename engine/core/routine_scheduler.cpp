#include "engine/core/routine_scheduler.h"

#include "engine/core/check.h"
#include "engine/core/game_clock.h"
#include "engine/core/logger.h"

namespace engine {

namespace {
// A wait of S seconds is over once S seconds less one microsecond have passed, so that sixty
// frames of 1/60 s make one second despite rounding.
constexpr double kWaitSlack = 1e-6;

// The scheduler of a routine; null, and reported, when it was not started with start_routine (it
// then runs on without waiting rather than hang for ever).
routine_scheduler* scheduler_of(routine::handle_type h) {
  SC_FAIL_IF_V(!h.promise().scheduler, nullptr,
               "start a routine with component::start_routine before it waits");
  return h.promise().scheduler;
}
}  // namespace

bool wait_seconds::await_suspend(routine::handle_type h) const {
  auto* s = scheduler_of(h);
  if (s) s->wait_time(h, seconds);
  return s != nullptr;
}
bool end_of_frame::await_suspend(routine::handle_type h) const {
  auto* s = scheduler_of(h);
  if (s) s->wait_frame_end(h);
  return s != nullptr;
}
bool wait_until::await_suspend(routine::handle_type h) const {
  auto* s = scheduler_of(h);
  if (s) s->wait_pred(h, pred);
  return s != nullptr;
}

routine_scheduler::~routine_scheduler() {
  stop_all();
}

void routine_scheduler::start(std::uint64_t owner, std::string owner_name, routine r) {
  auto h = r.release();
  SC_FAIL_IF(!h, "start_routine needs a routine from a coroutine call");
  const auto id = next_id_++;
  h.promise().entry = id;
  h.promise().scheduler = this;
  auto& e = entries_[id];
  e.owner = owner;
  e.owner_name = std::move(owner_name);
  e.h = h;
  resume(id);
}

routine_scheduler::entry* routine_scheduler::entry_of(routine::handle_type h) {
  auto it = entries_.find(h.promise().entry);
  return it == entries_.end() ? nullptr : &it->second;
}

void routine_scheduler::wait_time(routine::handle_type h, double seconds) {
  auto* e = entry_of(h);
  if (!e) return;
  // Waits in a row count from the end of the previous one, so a ticking clock does not drift.
  const double from = e->resumed_from_timed ? e->deadline : clock_.game_time();
  e->kind = wait_kind::timed;
  e->deadline = from + seconds;
  e->resumed_from_timed = false;
}

void routine_scheduler::wait_frame_end(routine::handle_type h) {
  if (auto* e = entry_of(h)) {
    e->kind = wait_kind::frame_end;
    e->resumed_from_timed = false;
  }
}

void routine_scheduler::wait_pred(routine::handle_type h, std::function<bool()> pred) {
  if (auto* e = entry_of(h)) {
    e->kind = wait_kind::pred;
    e->pred = std::move(pred);
    e->resumed_from_timed = false;
  }
}

void routine_scheduler::resume(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end() || it->second.stopped) return;
  auto& e = it->second;
  e.resumed_from_timed = e.kind == wait_kind::timed;
  e.kind = wait_kind::none;
  e.pred = nullptr;
  e.running = true;
  auto h = e.h;
  h.resume();
  // The routine may have started or stopped others; look the entry up again.
  auto again = entries_.find(id);
  if (again == entries_.end()) return;
  again->second.running = false;
  finish_if_done(id);
}

void routine_scheduler::finish_if_done(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  auto& e = it->second;
  if (!e.h.done() && !e.stopped) return;
  if (e.h.done() && e.h.promise().error) {
    try {
      std::rethrow_exception(e.h.promise().error);
    } catch (const std::exception& ex) {
      log_.error("routine of " + e.owner_name + " failed: " + ex.what());
    } catch (...) {
      log_.error("routine of " + e.owner_name + " failed");
    }
  }
  e.h.destroy();
  entries_.erase(it);
}

void routine_scheduler::stop_owner(std::uint64_t owner) {
  std::vector<std::uint64_t> ids;
  for (auto& [id, e] : entries_)
    if (e.owner == owner) ids.push_back(id);
  for (auto id : ids) {
    auto& e = entries_.at(id);
    e.stopped = true;
    e.kind = wait_kind::none;
    // A routine that stops its own owner's routines ends at its next wait, like any other.
    if (!e.running) finish_if_done(id);
  }
}

void routine_scheduler::stop_all() {
  std::vector<std::uint64_t> ids;
  for (auto& [id, e] : entries_) ids.push_back(id);
  for (auto id : ids) {
    auto& e = entries_.at(id);
    e.stopped = true;
    if (!e.running) finish_if_done(id);
  }
}

std::size_t routine_scheduler::count_owned_by(std::uint64_t owner) const {
  std::size_t n = 0;
  for (auto& [id, e] : entries_)
    if (e.owner == owner && !e.stopped) ++n;
  return n;
}

template <class Ready>
void routine_scheduler::resume_where(wait_kind kind, Ready ready) {
  // Only routines that were waiting when the pass began resume in it.
  std::vector<std::uint64_t> due;
  for (auto& [id, e] : entries_)
    if (e.kind == kind && !e.stopped && !e.running && ready(e)) due.push_back(id);
  for (auto id : due) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.kind != kind || it->second.stopped) continue;
    resume(id);
  }
}

void routine_scheduler::resume_timed() {
  const double now = clock_.game_time();
  resume_where(wait_kind::timed, [now](const entry& e) { return e.deadline - kWaitSlack <= now; });
}

void routine_scheduler::resume_polled() {
  resume_where(wait_kind::pred, [](const entry& e) { return e.pred && e.pred(); });
}

void routine_scheduler::resume_end_of_frame() {
  resume_where(wait_kind::frame_end, [](const entry&) { return true; });
}

}  // namespace engine
