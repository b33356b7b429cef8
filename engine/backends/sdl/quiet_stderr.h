#pragma once

namespace engine {

// While it lives, what the libraries below SDL write to the standard error stream goes nowhere:
// ALSA, Wayland and X11 describe each failed probe at length although SDL reports the outcome
// itself. The stream is put back as it was when the object goes.
class quiet_stderr {
 public:
  quiet_stderr();
  ~quiet_stderr();
  quiet_stderr(const quiet_stderr&) = delete;
  quiet_stderr& operator=(const quiet_stderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace engine
