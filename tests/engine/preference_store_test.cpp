#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "engine/core/logger.h"
#include "tests/engine/test_app.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

class preference_store_test : public ::testing::Test {
 protected:
  void SetUp() override { log.set_echo(false); }
  fixtures::scratch_dir scratch{"sc-prefs"};
  std::filesystem::path dir = scratch.path(), file = dir / "prefs.db";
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

// What a store that is not simply readable does to the player's progress: only a damaged file is
// set aside; a locked one, one that cannot be moved and a read-only one are left as they are.
class preference_store_fault_test : public preference_store_test {
 protected:
  // A store with progress in it, written through SQLite directly.
  void make_store(const std::filesystem::path& at, int rows = 2) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(at.c_str(), &db), SQLITE_OK);
    std::string sql =
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);"
        "INSERT INTO prefs VALUES ('playing_level', 5, NULL), ('coins', 140, NULL);";
    for (int i = 2; i < rows; ++i)
      sql += "INSERT INTO prefs VALUES ('k" + std::to_string(i) + "', " + std::to_string(i) +
             ", NULL);";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  void overwrite(const std::filesystem::path& at, std::streamoff offset, const std::string& bytes) {
    std::fstream f(at, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  int set_aside() const {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
      n += e.path().filename().string().find(".corrupt-") != std::string::npos;
    return n;
  }
  int lines_with(const std::string& text) const {
    int n = 0;
    for (auto& l : log.lines()) n += l.text.find(text) != std::string::npos;
    return n;
  }
  // The progress is still in the file: another run of the game finds it.
  void expect_progress_kept(const std::filesystem::path& at) {
    engine::logger quiet;
    quiet.set_echo(false);
    engine::preference_store again(at, quiet);
    EXPECT_EQ(again.get_int("playing_level"), 5);
    EXPECT_EQ(again.get_int("coins"), 140);
  }
};

TEST_F(preference_store_fault_test, a_locked_store_is_waited_for_then_left_alone) {
  make_store(file);
  sqlite3* other = nullptr;  // another copy of the game holds the store
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    engine::preference_store p(file, log);
    EXPECT_FALSE(p.persistent());
    p.set_int("coins", 0);  // kept in memory only
    EXPECT_EQ(p.get_int("coins"), 0);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(set_aside(), 0);
  EXPECT_EQ(lines_with("moved to"), 0);
  EXPECT_EQ(lines_with("in memory only"), 1);
  EXPECT_EQ(lines_with("locked"), 1);
  expect_progress_kept(file);
}

TEST_F(preference_store_fault_test, a_damaged_store_that_cannot_be_moved_is_not_said_to_be) {
  // A name so long that the set-aside name is refused by the file system.
  const auto at = dir / (std::string(240, 'p') + ".db");
  std::ofstream(at, std::ios::binary) << "this is not a database, just some bytes";
  engine::preference_store p(at, log);
  EXPECT_FALSE(p.persistent());
  EXPECT_EQ(lines_with("moved to"), 0);
  EXPECT_EQ(lines_with("cannot be set aside"), 1);
  std::ifstream in(at);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "this is not a database, just some bytes");
}

TEST_F(preference_store_fault_test, a_store_that_fails_its_check_says_what_the_check_found) {
  make_store(file, 300);
  overwrite(file, 2 * 4096 + 8, std::string(40, '\xff'));  // page 3's cell pointers
  engine::preference_store p(file, log);
  EXPECT_TRUE(p.persistent());
  EXPECT_EQ(set_aside(), 1);
  EXPECT_EQ(lines_with("moved to"), 1);
  EXPECT_EQ(lines_with("not an error"), 0);
  EXPECT_EQ(lines_with("On tree page 3"), 1);
}

TEST_F(preference_store_fault_test, a_read_only_store_is_read_and_said_once) {
  make_store(file);
  // A file format write version above 2: SQLite may read the file but never write it.
  overwrite(file, 18, "\x03");
  engine::preference_store p(file, log);
  EXPECT_EQ(p.get_int("playing_level"), 5);
  p.set_int("coins", 120);
  p.set_int("coins", 100);
  p.delete_key("playing_level");
  EXPECT_EQ(p.get_int("coins"), 100);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(lines_with("read-only"), 1);
  EXPECT_EQ(set_aside(), 0);
  overwrite(file, 18, "\x01");
  expect_progress_kept(file);
}
