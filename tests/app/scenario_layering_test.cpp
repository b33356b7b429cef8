#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

// The engine and the runner's core know no game: none of their files includes the game, its
// services or tools, names a class the game or its services define, or spells a step that only
// the game's hooks add. Class and step names are read from the game's own files, so a new class
// is covered as soon as it exists.
namespace {

namespace fs = std::filesystem;
const fs::path source = SC_SOURCE_DIR;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<fs::path> sources_under(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
      out.push_back(e.path());
  return out;
}

std::set<std::string> all_matches(const std::string& text, const std::regex& re) {
  std::set<std::string> out;
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
    out.insert((*it)[1]);
  return out;
}

std::set<std::string> game_classes() {
  const std::regex defined(R"(\n(?:class|struct)\s+(\w+)(?:\s+final)?\s*[:{])");
  std::set<std::string> out;
  for (const char* dir : {"game", "services"})
    for (auto& f : sources_under(source / dir))
      if (f.extension() == ".h") out.merge(all_matches("\n" + read(f), defined));
  return out;
}

std::set<std::string> game_steps() {
  return all_matches(read(source / "app/quiz-scenario/quiz_hooks.cpp"),
                     std::regex(R"(add_(?:step|check)\("([^"]+)\")"));
}

TEST(scenario_layering, the_engine_and_the_runner_core_name_nothing_of_the_game) {
  const auto classes = game_classes();
  const auto steps = game_steps();
  ASSERT_TRUE(classes.count("game_controller"));
  ASSERT_TRUE(steps.count("answer"));
  const std::regex include(R"(#include\s+"(?:game|services|server|tools|app/quiz-scenario)/)");
  const std::regex word(R"([A-Za-z_]\w*)");
  std::set<std::string> found;
  for (const char* dir : {"engine", "app/scenario"}) {
    for (auto& f : sources_under(source / dir)) {
      const auto text = read(f);
      const auto where = fs::relative(f, source).string();
      if (std::regex_search(text, include)) found.insert(where + " includes the game");
      for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
        if (classes.count(it->str())) found.insert(where + " names " + it->str());
      for (auto& s : steps)
        if (text.find("\"" + s + "\"") != std::string::npos)
          found.insert(where + " spells the step \"" + s + "\"");
    }
  }
  EXPECT_EQ(found, std::set<std::string>{});
}

}  // namespace
