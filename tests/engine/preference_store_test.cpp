#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/logger.h"
#include "tests/engine/test_app.h"

namespace {

class preference_store_test : public ::testing::Test {
 protected:
  void SetUp() override {
    auto pattern = (std::filesystem::temp_directory_path() / "sc-prefs-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    file = dir / "prefs.db";
    log.set_echo(false);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir, file;
  engine::logger log;
};

TEST_F(preference_store_test, values_survive_a_reopen_and_keep_their_kind) {
  {
    engine::preference_store p(file, log);
    p.set_int("coins", 40);
    p.set_string("name", "Ada| 1234");
    p.set_int("gone", 1);
    p.delete_key("gone");
  }
  engine::preference_store p(file, log);
  EXPECT_EQ(p.get_int("coins", 0), 40);
  EXPECT_EQ(p.get_string("name"), "Ada| 1234");
  EXPECT_FALSE(p.has_key("gone"));
  // Asking for the other kind gives the default, as the game expects.
  EXPECT_EQ(p.get_int("name", 7), 7);
  EXPECT_EQ(p.get_string("coins", "none"), "none");
}

TEST_F(preference_store_test, a_corrupt_file_is_moved_aside_and_play_goes_on_empty) {
  {
    std::ofstream out(file, std::ios::binary);
    out << "this is not a database, just some bytes that happen to be here";
  }
  engine::preference_store p(file, log);
  EXPECT_FALSE(p.has_key("coins"));
  p.set_int("coins", 5);
  EXPECT_TRUE(p.persistent());
  int aside = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) {
      ++aside;
      std::ifstream in(e.path());
      std::string content((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(content.substr(0, 11), "this is not");  // kept as it was
    }
  EXPECT_EQ(aside, 1);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_TRUE(log.lines().back().error);
  EXPECT_NE(log.lines().back().text.find("moved to"), std::string::npos);
  engine::preference_store again(file, log);
  EXPECT_EQ(again.get_int("coins"), 5);
}

TEST_F(preference_store_test, a_store_that_cannot_be_created_keeps_values_in_memory) {
  std::ofstream(dir / "blocker") << "x";
  engine::preference_store p(dir / "blocker" / "prefs.db", log);
  p.set_int("coins", 3);
  EXPECT_EQ(p.get_int("coins"), 3);
  EXPECT_FALSE(p.persistent());
}

}  // namespace
