#pragma once

#include <set>
#include <string>

namespace engine {

// Keys that went down in the current frame, by name ("LeftShift", "Escape", "A", "1", ...).
class input_state {
 public:
  bool key_down(const std::string& name) const { return down_.count(name) > 0; }
  void press(const std::string& name) { down_.insert(name); }
  // Called at the end of every frame.
  void end_frame() { down_.clear(); }

 private:
  std::set<std::string> down_;
};

}  // namespace engine
