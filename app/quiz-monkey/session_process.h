#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// Runs one session in a child process of its own, so that a session the process does not survive
// (a fault, an abort, a sanitizer's report) still ends with the seed and the frame that replay it:
// the child counts its frames in memory it shares with the parent, which outlives it.
class session_process {
 public:
  struct result {
    bool died = false;  // neither a normal exit nor one the body chose
    std::string how;    // for a death: the signal or the exit status
    int exit_code = 0;
    long long frames = 0;  // the frames the child had begun when it ended
  };

  // Runs `body` in a child; it counts the frames it begins in the counter it is given and
  // returns the child's exit code, one of `own_codes`. Any other end is a death.
  static result run(const std::function<int(std::atomic<long long>& frames)>& body,
                    const std::vector<int>& own_codes);
};
