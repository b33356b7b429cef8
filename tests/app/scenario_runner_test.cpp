#include "app/scenario/scenario_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/scenario/expect_equal.h"
#include "app/scenario/step_kit.h"
#include "app/scenario/step_table.h"
#include "tests/fixtures/fixture_hooks.h"

namespace {

class scenario_runner_test : public ::testing::Test {
 protected:
  // Runs the text as a scenario file (a table when cases are given) and returns the runner's
  // lines, the file shown as F and its cases file as C. A suffix such as "[row]" goes after the
  // file's name; with all set, the total line is included.
  std::string run(const std::string& text, const std::string& cases = "",
                  const std::string& suffix = "", bool all = false) {
    auto base =
        std::filesystem::temp_directory_path() / ("sc-runner-" + std::to_string(::getpid()));
    auto file = std::filesystem::path(base.string() + ".scenario");
    auto cases_file = std::filesystem::path(base.string() + ".cases");
    std::ofstream(file) << text;
    if (!cases.empty()) std::ofstream(cases_file) << cases;
    std::ostringstream out;
    scenario::scenario_runner runner(*hooks, std::filesystem::temp_directory_path());
    const std::filesystem::path arg = file.string() + suffix;
    if (all)
      ok = runner.run_all({arg}, out) == 0;
    else
      ok = runner.run_file(arg, out);
    std::filesystem::remove(file);
    std::filesystem::remove(cases_file);
    auto s = out.str();
    for (auto [name, shown] : {std::pair{cases_file.string(), "C"}, {file.string(), "F"}})
      for (auto p = s.find(name); p != std::string::npos; p = s.find(name))
        s.replace(p, name.size(), shown);
    return s;
  }
  fixtures::fixture_hooks fixture_hooks{SC_SOURCE_DIR "/assets"};
  scenario::game_hooks* hooks = &fixture_hooks;
  bool ok = false;
};

TEST_F(scenario_runner_test, a_mistake_names_the_line_the_step_and_what_was_expected_and_found) {
  struct cse {
    std::string text;
    std::string line;
  } cases[] = {
      {"load RUNNER_TEST\n\n# a comment\nexpect text runner_probe.title \"Runner tost\"\n",
       "FAIL F:4: expect text runner_probe.title \"Runner tost\" -- expected text \"Runner tost\", "
       "found \"Runner "
       "test\"\n"},
      {"load RUNNER_TEST\nexpect field runner_probe.count 2\n",
       "FAIL F:2: expect field runner_probe.count 2 -- expected 2, found 0\n"},
      {"load RUNNER_TEST\ntap runner_probe.nothing\n",
       "FAIL F:2: tap runner_probe.nothing -- runner_probe has no field nothing\n"},
      {"load RUNNER_TEST\ntap name:Locked\n",
       "FAIL F:2: tap name:Locked -- the button on name:Locked is not interactable\n"},
      // A control's state: its value as written, the control it names, then the state itself.
      {"load RUNNER_TEST\nexpect toggle name:Check maybe\n",
       "FAIL F:2: expect toggle name:Check maybe -- expected: expect toggle REF true|false\n"},
      {"load RUNNER_TEST\nexpect selected name:Check 1\n",
       "FAIL F:2: expect selected name:Check 1 -- name:Check has no dropdown\n"},
      {"load RUNNER_TEST\nexpect interactable name:Go false\n",
       "FAIL F:2: expect interactable name:Go false -- expected interactable false, found true\n"},
      // An effect: its number among the game's effects, then the clip on the effects source.
      {"load RUNNER_TEST\nexpect sound-count -1 0\n",
       "FAIL F:2: expect sound-count -1 0 -- there is no effect -1\n"},
      {"load RUNNER_TEST\nexpect sound 0\n",
       "FAIL F:2: expect sound 0 -- expected effect 0 on the effects source, found no clip\n"},
      {"frobnicate 3\n", "FAIL F:1: frobnicate 3 -- unknown step frobnicate\n"},
      {"expect text \"unclosed\n",
       "FAIL F:1: expect text \"unclosed -- cannot parse the step: a quoted word is not closed\n"},
      {"launch\n", "FAIL F:1: launch -- not available: this build has no launch support\n"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(run(c.text), c.line);
    EXPECT_FALSE(ok);
  }
}

TEST_F(scenario_runner_test, a_passing_file_prints_ok) {
  EXPECT_EQ(run("load RUNNER_TEST\nexpect scene RUNNER_TEST\n"), "ok F\n");
  EXPECT_TRUE(ok);
}

TEST_F(scenario_runner_test, a_table_runs_once_per_row_from_a_fresh_state_naming_each_row) {
  const std::string cases = "row n\nthree 3\nfive 5\nseven 7\n";
  const std::string text =
      "load RUNNER_TEST\ncall runner_probe.add <<n>>\nexpect field runner_probe.count 5\n";
  EXPECT_EQ(run(text, cases, "", true),
            "FAIL F[three]:3: expect field runner_probe.count 5 -- expected 5, found 3\n"
            "ok F[five]\n"
            "FAIL F[seven]:3: expect field runner_probe.count 5 -- expected 5, found 7\n"
            "1 passed, 2 failed\n");
  EXPECT_FALSE(ok);
  EXPECT_EQ(run(text, cases, "[five]"), "ok F[five]\n");
  EXPECT_TRUE(ok);
}

TEST_F(scenario_runner_test, a_table_that_cannot_run_names_the_file_and_line_at_fault) {
  const std::string text = "load RUNNER_TEST\ncall runner_probe.add <<n>>\n";
  struct cse {
    std::string text, cases, suffix, line;
  } cases[] = {
      {text, "row n\nthree 3\nfive\n", "",
       "FAIL C:3: (cases) -- the row has 1 cells, the header 2 (row, n)\n"},
      {"load RUNNER_TEST\n# <<m>> in a comment is left alone\ncall runner_probe.add <<m>>\n",
       "row n\nthree 3\n", "",
       "FAIL F:3: call runner_probe.add <<m>> -- unknown placeholder <<m>>; C names row, n\n"},
      {text, "row n\nthree 3\n", "[nine]", "FAIL F[nine]:0: (cases) -- no row named nine in C\n"},
      {"load RUNNER_TEST\n", "", "[nine]", "FAIL F[nine]:0: (cases) -- no cases file C\n"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(run(c.text, c.cases, c.suffix), c.line);
    EXPECT_FALSE(ok);
  }
}

// The fixture's hooks with a step and a check of their own, as a game adds them.
class waving_hooks : public fixtures::fixture_hooks {
 public:
  using fixture_hooks::fixture_hooks;
  bool take_tap = false;
  bool no_sound = false;
  void add_steps(scenario::step_table& table, scenario::step_kit& kit) override {
    table.add_step("wave", [&kit](const std::vector<scenario::word>& w) {
      kit.app().log().info("waved " + w.at(1).text);
      return scenario::step_result::pass();
    });
    table.add_check("waves", [&kit](const std::vector<scenario::word>& w) {
      int n = 0;
      for (auto& l : kit.app().log().lines()) n += l.text.rfind("waved", 0) == 0;
      return scenario::expect_equal("waves", *scenario::int_of(w.at(2)), n);
    });
    if (take_tap)
      table.add_step(
          "tap", [](const std::vector<scenario::word>&) { return scenario::step_result::pass(); });
  }
  std::optional<scenario::sound_view> sounds(engine::app& a, std::string* error) override {
    if (no_sound) return game_hooks::sounds(a, error);
    return fixture_hooks::sounds(a, error);
  }
};

TEST_F(scenario_runner_test, the_game_adds_its_own_steps_and_checks_beside_the_runners) {
  waving_hooks waving{SC_SOURCE_DIR "/assets"};
  hooks = &waving;
  EXPECT_EQ(run("wave hello\nwave again\nexpect log \"waved again\"\nexpect waves 2\n"), "ok F\n");
  EXPECT_EQ(run("wave hello\nexpect waves 3\n"),
            "FAIL F:2: expect waves 3 -- expected waves 3, found 1\n");
  waving.no_sound = true;
  EXPECT_EQ(run("load RUNNER_TEST\nexpect sound-count 1 0\n"),
            "FAIL F:2: expect sound-count 1 0 -- not available: this build has no sound support\n");
  waving.take_tap = true;
  EXPECT_EQ(run("wave hello\n"), "FAIL F:0: (set-up) -- the step tap is added twice\n");
  EXPECT_FALSE(ok);
}

}  // namespace
