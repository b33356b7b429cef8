#include "tools/authoring/readfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "app/scenario/stub_http_server.h"
#include "tests/engine/test_app.h"
#include "tools/authoring/authoring_scenes.h"

namespace {

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class readfile_test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    server.answer(
        "/wiki/File:A.jpg", 200,
        R"({"x":"y","licence":"Creative Commons Attribution-ShareAlike 4.0 International","again":"Creative X"})",
        false);
    server.answer("/wiki/File:B.jpg", 200, "a page without any licence", false);
    settings.set("media_archive_fragment", "127.0.0.1");
    app = std::make_unique<testing_support::test_app>(
        std::filesystem::path{}, std::vector<std::filesystem::path>{}, settings);
    authoring_scenes::install(app->app());
    raw = app->app().paths().raw_assets_dir;
  }
  // Writes test.txt, runs the converter's scene and waits for its fetches.
  void convert(const std::string& input) {
    std::ofstream(raw / "test.txt", std::ios::binary) << input;
    app->app().world().load_scene("READ_FILE");
    auto* c = app->app().world().find_component<readfile>();
    for (int i = 0; i < 3000 && c->pending_fetches() > 0; ++i) {
      app->app().run_frame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    app->app().run_frame(0);
  }
  bool logged(const std::string& line) { return app->logged(line); }

  scenario::stub_http_server server;
  engine::settings settings;
  std::unique_ptr<testing_support::test_app> app;
  std::filesystem::path raw;
};

TEST_F(readfile_test, blocks_of_six_lines_become_numbered_entry_lines_and_fetched_licences) {
  const std::string a = server.base_url() + "/wiki/File:A.jpg";
  convert(
      "1- Which animal?\n"
      "Picture: " +
      a +
      "\n"
      "\n   \t\n"
      "Squirrel\n*Quokka*\nQu*okka\nRabbit\n"
      "No dash here\n"
      "https://example.org/photo\n"
      "*One\nTwo\n*Three\nFour\n"
      "A third block that is never finished\n");
  EXPECT_EQ(read(raw / "output.txt"),
            "all_questions.Add(new Question(\" Which "
            "animal?\",\"Squirrel\",\"Quokka\",\"Qu*okka\",\"Rabbit\",\"Quokka\",\"" +
                a +
                "\",\"1\",\"Public Domain\"));\n\n"
                "all_questions.Add(new Question(\"No dash "
                "here\",\"One\",\"Two\",\"Three\",\"Four\",\"Three\",\""
                "https://example.org/photo\",\"2\",\"Public Domain\"));\n\n");
  EXPECT_EQ(
      read(raw / "function.txt"),
      "replace_attribute(\"1\",\"Creative Commons Attribution-ShareAlike 4.0 International\");\n");
  EXPECT_TRUE(std::filesystem::exists(raw / "page.txt"));
  EXPECT_TRUE(logged("Wrote"));
  EXPECT_TRUE(logged("Added Creative Commons Attribution-ShareAlike 4.0 International"));
  EXPECT_TRUE(logged("1- Which animal?"));
}

TEST_F(readfile_test, fetches_without_a_licence_or_an_answer_write_nothing_and_runs_append) {
  const std::string b = server.base_url() + "/wiki/File:B.jpg",
                    c = server.base_url() + "/wiki/File:Gone.jpg";
  const std::string input = "Q1\n" + b + "\nw\nx\n*y\nz\nQ2\n" + c + "\nw\nx\n*y\nz\n";
  convert(input);
  convert(input);
  const auto out = read(raw / "output.txt");
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'),
            8);  // two runs of two entries, each numbered from 1
  EXPECT_NE(out.rfind("\"1\",\"Public Domain\""), out.find("\"1\",\"Public Domain\""));
  EXPECT_FALSE(std::filesystem::exists(raw / "function.txt"));
  EXPECT_TRUE(logged("Wrote"));
}

TEST(readfile_rules, question_link_and_empty_lines) {
  const std::pair<std::string, std::string> questions[] = {
      {"7- What?", " What?"}, {"7 -What - now?", "What - now?"}, {"No dash", "No dash"}};
  for (auto& [in, out] : questions) EXPECT_EQ(readfile::parse_question_string(in), out) << in;
  const std::pair<std::string, std::string> links[] = {
      {"Source: https://a.example/x", "https://a.example/x"},
      {"see xhttp", "see xhttp"},
      {"no address", "no address"}};
  for (auto& [in, out] : links) EXPECT_EQ(readfile::extract_link(in), out) << in;
  EXPECT_TRUE(readfile::is_empty_line(" \t "));
  EXPECT_TRUE(readfile::is_empty_line(""));
  EXPECT_FALSE(readfile::is_empty_line(" x "));
}

TEST_F(readfile_test, a_missing_list_is_an_error_and_writes_nothing) {
  app->app().world().load_scene("READ_FILE");
  EXPECT_TRUE(logged("cannot read " + (raw / "test.txt").string()));
  EXPECT_FALSE(std::filesystem::exists(raw / "output.txt"));
}

}  // namespace
