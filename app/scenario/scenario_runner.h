#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace scenario {

class case_table;
class game_hooks;

// Runs scenario files, each from a fresh state, and reports one line per run and a total. A file
// with a cases file beside it is a table: it runs once per row, each run reported as FILE[ROW];
// FILE[ROW] as the argument runs that row alone.
class scenario_runner {
 public:
  // Runs that passed and failed so far.
  struct tally {
    int passed = 0;
    int failed = 0;
  };

  explicit scenario_runner(game_hooks& hooks, std::filesystem::path out_dir = ".")
      : hooks_(hooks), out_dir_(std::move(out_dir)) {}

  // "ok NAME" or "FAIL NAME:LINE: STEP -- REASON" for each run of the file (one, or one per row
  // of a table); true when every run passed.
  bool run_file(const std::filesystem::path& file, std::ostream& out, tally* counts = nullptr);
  // Every file, then "N passed, N failed"; the exit status (0 when all passed).
  int run_all(const std::vector<std::filesystem::path>& files, std::ostream& out);

 private:
  // One run of the file's lines, from a fresh state; a table's row fills the placeholders.
  bool run_lines(const std::string& name, const std::vector<std::string>& lines,
                 const case_table* table, int row, std::ostream& out);

  game_hooks& hooks_;
  std::filesystem::path out_dir_;
};

// The command line of a runner binary: [--out DIR] FILE...
int scenario_main(int argc, char** argv, game_hooks& hooks);

}  // namespace scenario
