#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/world.h"

namespace engine {

// A typed outlet: one side publishes values, components connect handlers to them. A connection is
// held through a handle to its component, so it ends when the component is destroyed and a
// publisher never calls into a gone object; neither side names the other's class.
//
//   sink<int> scores;
//   scores.connect(board, &leaderboard::add_score);   // in the listener's awake()
//   scores.publish(total);                             // in the play
template <class... Args>
class sink {
 public:
  template <class C>
  void connect(C& owner, void (C::*method)(Args...)) {
    disconnect(owner);
    handle<C> h(&owner);
    entries_.push_back({owner.id(), [h, method](Args... args) {
                          if (auto* c = h.get()) {
                            (c->*method)(args...);
                            return true;
                          }
                          return false;
                        }});
  }
  void disconnect(const component& owner) {
    std::erase_if(entries_, [&](const entry& e) { return e.owner == owner.id(); });
  }
  // Calls every live connection in the order they were made; drops those whose owner is gone.
  // Returns how many were called.
  int publish(Args... args) {
    int called = 0;
    // A handler may connect or disconnect: it works on a copy and the gone are dropped after.
    std::vector<std::uint64_t> gone;
    for (auto e : std::vector<entry>(entries_)) {
      if (e.call(args...))
        ++called;
      else
        gone.push_back(e.owner);
    }
    std::erase_if(entries_, [&](const entry& e) {
      return std::find(gone.begin(), gone.end(), e.owner) != gone.end();
    });
    return called;
  }
  std::size_t size() const { return entries_.size(); }

 private:
  struct entry {
    std::uint64_t owner;
    std::function<bool(Args...)> call;
  };
  std::vector<entry> entries_;
};

}  // namespace engine
