#include "app/scenario/scenario_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/scenario/game_hooks.h"
#include "tests/fixtures/runner_probe.h"

namespace {

class fixture_hooks : public scenario::game_hooks {
 public:
  std::filesystem::path settings_file() const override {
    return SC_SOURCE_DIR "/assets/settings.ini";
  }
  std::vector<std::filesystem::path> asset_dirs() const override {
    return {SC_SOURCE_DIR "/assets"};
  }
  void install(engine::app& a) override { fixtures::install_runner_scenes(a); }
  std::optional<scenario::step_result> run_step(scenario::scenario_context&,
                                                const std::vector<scenario::word>&) override {
    return std::nullopt;
  }
};

class scenario_runner_test : public ::testing::Test {
 protected:
  std::string run(const std::string& text) {
    auto file = std::filesystem::temp_directory_path() /
                ("sc-runner-" + std::to_string(::getpid()) + ".scenario");
    std::ofstream(file) << text;
    std::ostringstream out;
    scenario::scenario_runner runner(hooks, std::filesystem::temp_directory_path());
    ok = runner.run_file(file, out);
    std::filesystem::remove(file);
    auto s = out.str();
    auto name = file.string();
    for (auto p = s.find(name); p != std::string::npos; p = s.find(name))
      s.replace(p, name.size(), "F");
    return s;
  }
  fixture_hooks hooks;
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

}  // namespace
