/*
 * Turns command-line arguments into runs and reports. scenario_main collects the files, run_all
 * passes each to run_file with one shared tally, and run_file calls run_lines once, or once per
 * chosen table row. Each run_lines call builds its own scenario_context, so no app state passes
 * from one run to the next.
 */
#include "app/scenario/scenario_runner.h"

#include <fstream>
#include <iostream>

#include "app/scenario/case_table.h"
#include "app/scenario/game_hooks.h"
#include "app/scenario/scenario_context.h"
#include "app/scenario/step_runner.h"

namespace scenario {

namespace {
// Including \r lets files with Windows line endings read the same as others. Blank text gives an
// empty string.
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::ostream& fail_line(std::ostream& out, const std::string& where, int line,
                        const std::string& step, const std::string& reason) {
  return out << "FAIL " << where << ":" << line << ": " << step << " -- " << reason << "\n";
}

// FILE[ROW] names one row of a table; a file that exists under the whole name is just a file.
std::pair<std::filesystem::path, std::string> split_row(const std::filesystem::path& arg) {
  // For jump.txt[low] the bracket is at 8 and the size is 13, so the row is the 3 characters from
  // 9, "low". An empty row name means no row was chosen.
  const auto s = arg.string();
  const auto open = s.rfind('[');
  std::error_code ec;
  if (s.empty() || s.back() != ']' || open == std::string::npos || std::filesystem::exists(arg, ec))
    return {arg, ""};
  return {s.substr(0, open), s.substr(open + 1, s.size() - open - 2)};
}
}  // namespace

// The first failing step ends the run, since later steps would act on a state the scenario did not
// intend.
bool scenario_runner::run_lines(const std::string& name, const std::vector<std::string>& lines,
                                const case_table* table, int row, std::ostream& out) {
  auto fail = [&](int line, const std::string& step, const std::string& reason) {
    fail_line(out, name, line, step, reason);
    return false;
  };
  try {
    // Declared before steps, which refers to it, and so destroyed after it.
    scenario_context ctx(hooks_, out_dir_);
    step_runner steps(ctx);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int number = static_cast<int>(i + 1);
      auto t = trim(lines[i]);
      // Skipped before any filling, so a placeholder in a comment cannot fail the run. The line
      // number still counts these lines.
      if (t.empty() || t[0] == '#') continue;
      // Row values go in before expand, so the text they bring is expanded and split like the
      // rest. Failures print t, which has the row's values but still shows {{http}} rather than an
      // address.
      if (table) t = table->fill(t, table->rows()[static_cast<std::size_t>(row)]);
      std::string error;
      auto expanded = ctx.expand(t, &error);
      if (!expanded) return fail(number, t, error);
      // Splitting comes after expansion, so an expanded value with spaces makes several words
      // unless the scenario puts it in quotes.
      auto words = split_words(*expanded, &error);
      if (!words) return fail(number, t, "cannot parse the step: " + error);
      step_result r;
      try {
        r = steps.run(*words);
      } catch (const std::exception& ex) {
        r = step_result::fail(std::string("the step raised an error: ") + ex.what());
      }
      if (!r.ok) return fail(number, t, r.reason);
    }
  } catch (const std::exception& ex) {
    return fail(0, "(set-up)", ex.what());
  }
  out << "ok " << name << "\n";
  return true;
}

bool scenario_runner::run_file(const std::filesystem::path& arg, std::ostream& out, tally* counts) {
  tally mine;
  auto& t = counts ? *counts : mine;
  // The tally may already hold failures from earlier files. Comparing with this start value keeps
  // the result about this file: 2 before and 2 after is a success.
  const int failed_before = t.failed;
  auto count = [&](bool ok) {
    (ok ? t.passed : t.failed) += 1;
    return ok;
  };
  const auto [file, only_row] = split_row(arg);
  const auto name = file.string();
  std::ifstream in(file);
  if (!in) {
    fail_line(out, arg.string(), 0, "(file)", "cannot be read");
    return count(false);
  }
  std::vector<std::string> lines;
  for (std::string text; std::getline(in, text);) lines.push_back(text);

  const auto cases_file = case_table::beside(file);
  std::error_code ec;
  if (!std::filesystem::exists(cases_file, ec)) {
    if (!only_row.empty()) {
      fail_line(out, arg.string(), 0, "(cases)", "no cases file " + cases_file.string());
      return count(false);
    }
    return count(run_lines(name, lines, nullptr, 0, out));
  }
  table_error error;
  auto table = case_table::load(cases_file, &error);
  if (table) {
    // The table is checked against the scenario before any row runs, so a mismatch counts as one
    // failure and not one per row.
    if (auto bad = table->check(lines, name)) {
      error = *bad;
      table.reset();
    }
  }
  if (!table) {
    // The error may point into the scenario or the cases file. Only a line within the scenario can
    // be quoted, and its number counts from 1.
    const bool in_scenario =
        error.file == name && error.line > 0 && error.line <= static_cast<int>(lines.size());
    fail_line(out, error.file, error.line,
              in_scenario ? trim(lines[static_cast<std::size_t>(error.line - 1)]) : "(cases)",
              error.reason);
    return count(false);
  }
  const auto& rows = table->rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!only_row.empty() && rows[i].name != only_row) continue;
    count(run_lines(name + "[" + rows[i].name + "]", lines, &*table, static_cast<int>(i), out));
  }
  // An unmatched name leaves the counts unchanged, which would otherwise read as success.
  if (!only_row.empty() && !table->find(only_row)) {
    fail_line(out, arg.string(), 0, "(cases)",
              "no row named " + only_row + " in " + cases_file.string());
    return count(false);
  }
  return t.failed == failed_before;
}

int scenario_runner::run_all(const std::vector<std::filesystem::path>& files, std::ostream& out) {
  tally t;
  for (auto& f : files) run_file(f, out, &t);
  out << t.passed << " passed, " << t.failed << " failed\n";
  out.flush();
  return t.failed == 0 ? 0 : 1;
}

// Exit status 2 means wrong usage, apart from the 1 that run_all gives for failed runs. Options
// may stand between files, and the last --out wins.
int scenario_main(int argc, char** argv, game_hooks& hooks) {
  std::filesystem::path out_dir = ".";
  std::vector<std::filesystem::path> files;
  const std::string usage = std::string("usage: ") + argv[0] +
                            " [--out DIR] FILE...\n(FILE[ROW] runs one row of a table)\n";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out") {
      if (i + 1 >= argc) {
        std::cerr << usage;
        return 2;
      }
      out_dir = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::cout << usage;
      return 0;
    } else {
      files.emplace_back(a);
    }
  }
  if (files.empty()) {
    std::cerr << usage;
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  scenario_runner runner(hooks, out_dir);
  return runner.run_all(files, std::cout);
}

}  // namespace scenario
