#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class routine_scheduler;

// A timed routine: a coroutine owned by a component and resumed by the engine between frames.
//   engine::routine countdown() { while (...) { co_await engine::wait_seconds(1); ... } }
// A routine of a destroyed or stopped owner never resumes.
class routine {
 public:
  struct promise_type {
    routine get_return_object() {
      return routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::uint64_t entry = 0;  // the scheduler's entry that runs this coroutine
    routine_scheduler* scheduler = nullptr;
    std::exception_ptr error;
  };
  using handle_type = std::coroutine_handle<promise_type>;

  routine() = default;
  explicit routine(handle_type h) : h_(h) {}
  routine(routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  routine& operator=(routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  routine(const routine&) = delete;
  ~routine() {
    if (h_) h_.destroy();
  }
  handle_type release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  handle_type h_;
};

// co_await wait_seconds(s): resumes once s seconds of game time have passed.
struct wait_seconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(routine::handle_type h) const;
  void await_resume() const noexcept {}
};

// co_await end_of_frame(): resumes at the end of the current frame (game time need not pass).
struct end_of_frame {
  bool await_ready() const noexcept { return false; }
  bool await_suspend(routine::handle_type h) const;
  void await_resume() const noexcept {}
};

// co_await wait_until(pred): resumes in the first frame in which pred() holds.
struct wait_until {
  std::function<bool()> pred;
  bool await_ready() const { return pred(); }
  bool await_suspend(routine::handle_type h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
