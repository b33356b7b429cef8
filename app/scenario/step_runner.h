#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/scenario/scenario_context.h"
#include "app/scenario/scenario_words.h"
#include "app/scenario/scene_query.h"
#include "app/scenario/step_result.h"

namespace scenario {

// Carries out the steps of one scenario file against its context.
class step_runner {
 public:
  explicit step_runner(scenario_context& ctx);

  // One step, already split into words (placeholders expanded).
  step_result run(const std::vector<word>& words);

 private:
  using handler = std::function<step_result(const std::vector<word>&)>;
  void add(const std::string& name, handler h) { steps_[name] = std::move(h); }
  void add_setup_steps();
  void add_acting_steps();
  void add_checking_steps();
  void add_expectations();

  step_result wait(double seconds);
  step_result settle();
  engine::game_object* ref(const word& w, step_result& r) const;
  // The component T on the referenced object; null with a reason when either is missing.
  template <class T>
  T* control(const word& w, const char* what, step_result& r) const;
  // A call argument: number, boolean, quoted text or reference.
  bool argument(const word& w, engine::value& out, std::string* error) const;
  step_result call_method(const std::string& target, std::span<const engine::value> args,
                          engine::value* result);
  engine::component* sound_manager(std::string* error) const;

  scenario_context& ctx_;
  scene_query query_;
  std::map<std::string, handler> steps_;
  std::map<std::string, handler> expectations_;
};

}  // namespace scenario
