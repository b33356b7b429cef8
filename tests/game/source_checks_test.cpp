#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What a check script printed and whether it passed.
struct outcome {
  bool passed = false;
  std::string output;
};

// A small game/ tree of its own in a fresh folder, with the files given (path under game/ to
// text), checked by one of the scripts of game/.
outcome check(const std::string& test, const std::map<std::string, std::string>& files,
              const std::string& script, const std::string& extra = "") {
  const fs::path root = fs::path(testing::TempDir()) / ("source_checks_" + test);
  fs::remove_all(root);
  for (auto& [path, text] : files) {
    const fs::path file = root / "game" / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  const std::string cmd = "cmake -DGAME_DIR='" + (root / "game").string() + "' -DDIR='" +
                          (root / "game").string() + "' " + extra + " -P '" + SC_SOURCE_DIR "/" +
                          script + "' 2>&1";
  outcome o;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return o;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) o.output += buf;
  const int status = ::pclose(p);
  o.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return o;
}

struct layer_case {
  const char* name;
  std::map<std::string, std::string> files;
  // Texts the report must hold; none for a tree that keeps to its rows.
  std::vector<std::string> reported;
};

TEST(source_checks, the_layering_names_each_include_against_the_rows_and_each_cycle) {
  // Rows from the top: "top", then "left" and "right" side by side, then "base".
  const std::string rows = "\"-DLAYERS=top|left right|base\"";
  const std::string base = "#pragma once\n";
  const std::vector<layer_case> cases = {
      {"downward_only",
       {{"top/a.cpp", "#include \"game/top/a.h\"\n#include \"game/left/b.h\"\n"},
        {"top/a.h", base},
        {"left/b.cpp", "#include \"game/left/b.h\"\n\n#include \"game/base/c.h\"\n"},
        {"left/b.h", base},
        {"base/c.h", base},
        {"install.cpp", "#include \"game/top/a.h\"\n"}},
       {}},
      {"upward",
       {{"base/c.cpp", "#include \"game/base/c.h\"\n// why\n#include \"game/left/b.h\"\n"},
        {"base/c.h", base},
        {"left/b.h", base}},
       {"game/base/c.cpp:3: #include \"game/left/b.h\": left is above base",
        "files in base/ may include only base"}},
      {"same_row",
       {{"left/b.cpp", "#include \"game/right/d.h\"\n"}, {"right/d.h", base}},
       {"game/left/b.cpp:1: #include \"game/right/d.h\": right is on the same row as left",
        "may include only left, base"}},
      {"cycle_inside_a_folder",
       {{"left/b.cpp", "#include \"game/left/e.h\"\n"},
        {"left/b.h", base},
        {"left/e.cpp", "#include \"game/left/b.h\"\n"},
        {"left/e.h", base}},
       {"include cycle left/b -> left/e -> left/b", "game/left/b.cpp:1: #include \"game/left/e.h\"",
        "game/left/e.cpp:1: #include \"game/left/b.h\""}},
      {"folder_without_a_row",
       {{"stray/x.cpp", "#include \"game/base/c.h\"\n"}, {"base/c.h", base}},
       {"game/stray/x.cpp: the folder stray has no row"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = check(c.name, c.files, "cmake/check_layers.cmake", rows);
    EXPECT_EQ(o.passed, c.reported.empty()) << o.output;
    for (auto& text : c.reported) EXPECT_NE(o.output.find(text), std::string::npos) << o.output;
  }
}

// A tree whose classes know each other by design (the engine's core) is checked for its rows only.
TEST(source_checks, without_the_cycle_check_only_the_rows_count) {
  const std::string rows = "\"-DLAYERS=top|base\" -DCYCLES=OFF";
  const std::string base = "#pragma once\n";
  const auto loop = check("cycles_off_loop",
                          {{"base/b.cpp", "#include \"game/base/e.h\"\n"},
                           {"base/b.h", base},
                           {"base/e.cpp", "#include \"game/base/b.h\"\n"},
                           {"base/e.h", base}},
                          "cmake/check_layers.cmake", rows);
  EXPECT_TRUE(loop.passed) << loop.output;
  const auto up =
      check("cycles_off_up", {{"base/b.cpp", "#include \"game/top/a.h\"\n"}, {"top/a.h", base}},
            "cmake/check_layers.cmake", rows);
  EXPECT_FALSE(up.passed) << up.output;
  EXPECT_NE(up.output.find("game/base/b.cpp:1: #include \"game/top/a.h\": top is above base"),
            std::string::npos)
      << up.output;
}

TEST(source_checks, shared_names_are_reported_where_they_are_written_out) {
  const std::vector<layer_case> cases = {
      {"named",
       {{"quiz/q.cpp",
         "int l = prefs.get_int(pref_keys::language_index, 0);\n"
         "sm.play(sound_effect::tap);\nconst char* label = \"5 coins\";\n"},
        // The header that names them is where they are spelled out.
        {"shell/pref_keys.h", "static constexpr const char* opted_out = \"5891\";\n"}},
       {}},
      {"key",
       {{"quiz/q.cpp", "// coins\nprefs.set_int(\"coins\", 40);\n"}},
       {"game/quiz/q.cpp:2: a preference key is written out"}},
      {"marker",
       {{"online/o.cpp", "if (name != \"5891\") send();\n"}},
       {"game/online/o.cpp:1: the opt-out marker is written out"}},
      {"effect_number",
       {{"home/h.cpp", "x();\ny();\nsound_manager::Instance->play_sound(2);\n"}},
       {"game/home/h.cpp:3: a sound effect is played by number"}},
      {"singleton_unchecked",
       {{"quiz/q.cpp",
         "if (auto* s = sound_manager::Instance) s->play(e);\n"
         "sound_manager::Instance->play(e);\nauto* ads = admob_ads_manager::Instance;\n"}},
       {"game/quiz/q.cpp:2: a singleton is dereferenced unchecked",
        "game/quiz/q.cpp:3: a singleton is kept unchecked"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = check(std::string("names_") + c.name, c.files, "game/check_shared_names.cmake");
    EXPECT_EQ(o.passed, c.reported.empty()) << o.output;
    for (auto& text : c.reported) EXPECT_NE(o.output.find(text), std::string::npos) << o.output;
  }
}

}  // namespace
