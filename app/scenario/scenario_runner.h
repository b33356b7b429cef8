#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace scenario {

class game_hooks;

// Runs scenario files, each from a fresh state, and reports one line per file and a total.
class scenario_runner {
 public:
  explicit scenario_runner(game_hooks& hooks, std::filesystem::path out_dir = ".")
      : hooks_(hooks), out_dir_(std::move(out_dir)) {}

  // "ok FILE" or "FAIL FILE:LINE: STEP -- REASON" for the file; true when it passed.
  bool run_file(const std::filesystem::path& file, std::ostream& out);
  // Every file, then "N passed, N failed"; the exit status (0 when all passed).
  int run_all(const std::vector<std::filesystem::path>& files, std::ostream& out);

 private:
  game_hooks& hooks_;
  std::filesystem::path out_dir_;
};

// The command line of a runner binary: [--out DIR] FILE...
int scenario_main(int argc, char** argv, game_hooks& hooks);

}  // namespace scenario
