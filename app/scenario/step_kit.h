#pragma once

#include <span>
#include <string>

#include "app/scenario/scenario_context.h"
#include "app/scenario/scenario_words.h"
#include "app/scenario/scene_query.h"
#include "app/scenario/step_result.h"
#include "engine/core/game_object.h"

namespace scenario {

// What every step shares, the game's included: the file's context, the queries on its scenes,
// and the ways a step names an object, passes an argument, calls a method and lets time go by.
class step_kit {
 public:
  // The length of one frame of `wait` and `frame`.
  static constexpr double frame_length = 1.0 / 60.0;

  explicit step_kit(scenario_context& ctx) : ctx_(ctx), query_(ctx.app()) {}

  scenario_context& ctx() { return ctx_; }
  engine::app& app() { return ctx_.app(); }
  const scene_query& query() const { return query_; }

  // The object a reference names; null, with the reason in r, when there is none.
  engine::game_object* ref(const word& w, step_result& r) const;
  // The component T on the referenced object; null with a reason when either is missing.
  template <class T>
  T* control(const word& w, const char* what, step_result& r) const {
    auto* o = ref(w, r);
    if (!o) return nullptr;
    auto* c = o->get_component<T>();
    if (!c) r = step_result::fail(w.text + " has no " + what);
    return c;
  }
  // A call argument: a quoted text, a number, a boolean or a reference.
  bool argument(const word& w, engine::value& out, std::string* error) const;
  // Calls component.method (of the live component, a static one, or one of a new plain object).
  // A call that throws fails with a reason starting "fails: ".
  step_result call_method(const std::string& target, std::span<const engine::value> args,
                          engine::value* result);

  // Real time in frames of 1/60 s, the last one shorter.
  step_result wait(double seconds);
  // Frames of zero length until no request is in flight and what its reply started has run.
  step_result settle();

 private:
  scenario_context& ctx_;
  scene_query query_;
};

}  // namespace scenario
