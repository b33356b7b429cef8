#include "app/scenario/scenario_runner.h"

#include <fstream>
#include <iostream>

#include "app/scenario/game_hooks.h"
#include "app/scenario/scenario_context.h"
#include "app/scenario/step_runner.h"

namespace scenario {

namespace {
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}
}  // namespace

bool scenario_runner::run_file(const std::filesystem::path& file, std::ostream& out) {
  std::ifstream in(file);
  if (!in) {
    out << "FAIL " << file.string() << ":0: (file) -- cannot be read\n";
    return false;
  }
  auto fail = [&](int line, const std::string& step, const std::string& reason) {
    out << "FAIL " << file.string() << ":" << line << ": " << step << " -- " << reason << "\n";
    return false;
  };
  try {
    scenario_context ctx(hooks_, out_dir_);
    step_runner steps(ctx);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      auto t = trim(text);
      if (t.empty() || t[0] == '#') continue;
      std::string error;
      auto expanded = ctx.expand(t, &error);
      if (!expanded) return fail(number, t, error);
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
  out << "ok " << file.string() << "\n";
  return true;
}

int scenario_runner::run_all(const std::vector<std::filesystem::path>& files, std::ostream& out) {
  int passed = 0, failed = 0;
  for (auto& f : files) (run_file(f, out) ? passed : failed) += 1;
  out << passed << " passed, " << failed << " failed\n";
  out.flush();
  return failed == 0 ? 0 : 1;
}

int scenario_main(int argc, char** argv, game_hooks& hooks) {
  std::filesystem::path out_dir = ".";
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out") {
      if (i + 1 >= argc) {
        std::cerr << "usage: " << argv[0] << " [--out DIR] FILE...\n";
        return 2;
      }
      out_dir = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::cout << "usage: " << argv[0] << " [--out DIR] FILE...\n";
      return 0;
    } else {
      files.emplace_back(a);
    }
  }
  if (files.empty()) {
    std::cerr << "usage: " << argv[0] << " [--out DIR] FILE...\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  scenario_runner runner(hooks, out_dir);
  return runner.run_all(files, std::cout);
}

}  // namespace scenario
