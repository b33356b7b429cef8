#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <fstream>

#include "app/scenario/disk_faults.h"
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

// Another program holds the store in an exclusive transaction while the game starts: after the
// busy timeout the game plays from a copy of the file, not as a new player, and what it changes
// meanwhile reaches the file once the lock is gone.
TEST_F(preference_store_fault_test, a_locked_store_is_played_from_a_copy_until_it_can_be_written) {
  make_store(file);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::preference_store p(file, log);
  EXPECT_EQ(p.state(), engine::preference_store::save_state::on_copy);
  EXPECT_FALSE(p.persistent());
  EXPECT_EQ(p.get_int("playing_level"), 5);
  EXPECT_EQ(p.get_int("coins"), 140);
  p.set_int("coins", 160);  // held: the file is still locked
  p.retry_if_due(0);
  p.retry_if_due(5);
  EXPECT_EQ(p.state(), engine::preference_store::save_state::on_copy);
  EXPECT_EQ(p.get_int("coins"), 160);
  EXPECT_EQ(lines_with("locked"), 1);
  EXPECT_EQ(lines_with("copy of its contents"), 1);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(set_aside(), 0);
  EXPECT_EQ(lines_with("moved to"), 0);
  expect_progress_kept(file);  // the held change is not in the file before the retry
  p.retry_if_due(9.9);
  EXPECT_EQ(p.state(), engine::preference_store::save_state::on_copy);
  p.retry_if_due(10);
  EXPECT_EQ(p.state(), engine::preference_store::save_state::saved);
  EXPECT_TRUE(p.persistent());
  EXPECT_EQ(lines_with("the held changes are written: coins"), 1);
  engine::preference_store again(file, log);
  EXPECT_EQ(again.get_int("coins"), 160);
  EXPECT_EQ(again.get_int("playing_level"), 5);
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
  // Writable again: the next retry writes what was held.
  p.retry_if_due(0);
  p.retry_if_due(engine::preference_store::retry_seconds);
  EXPECT_EQ(p.state(), engine::preference_store::save_state::saved);
  engine::preference_store again(file, log);
  EXPECT_EQ(again.get_int("coins"), 100);
  EXPECT_FALSE(again.has_key("playing_level"));
}

namespace {

using save_state = engine::preference_store::save_state;
using scenario::disk_faults;

// What the file holds, read past the store: "key=value" by key.
std::map<std::string, std::string> in_file(const std::filesystem::path& at) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(at.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, coalesce(text_value, int_value) FROM prefs", -1, &q,
                       nullptr);
    while (q && sqlite3_step(q) == SQLITE_ROW)
      out[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] =
          reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return out;
}

// Changes the file refuses while the game runs: they are held in memory, the game reads them, and
// they reach the file whole at the next change or the next retry once the fault is gone. The
// fault is said in one line, and its end in another.
class preference_store_held_test : public preference_store_fault_test {
 protected:
  void SetUp() override {
    preference_store_fault_test::SetUp();
    disk_faults::install();
  }
  void TearDown() override { disk_faults::clear(); }
};

TEST_F(preference_store_held_test, refused_changes_wait_in_memory_and_reach_the_file_later) {
  enum class fault { full, failing, locked };
  struct row {
    const char* name;
    fault what;
    bool by_retry;  // else by the next change
  };
  for (const row& r : {row{"a full disk, then a retry", fault::full, true},
                       row{"a full disk, then a change", fault::full, false},
                       row{"a failing disk, then a retry", fault::failing, true},
                       row{"a lock held by another program, then a retry", fault::locked, true}}) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove(file);
    log.clear();
    engine::preference_store p(file, log);
    p.set_int("coins", 40);
    p.set_int("NP_unlock_level", 4);
    p.set_string("name", "Ada| 1234");

    sqlite3* other = nullptr;
    if (r.what == fault::locked) {
      ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
      disk_faults::set(
          dir, r.what == fault::full ? disk_faults::fault::full : disk_faults::fault::failing);
    }
    p.set_int("coins", 60);
    p.set_int("NP_unlock_level", 5);
    p.delete_key("name");
    p.retry_if_due(100);
    p.retry_if_due(100 + engine::preference_store::retry_seconds);  // still refused
    EXPECT_EQ(p.state(), save_state::held);
    EXPECT_TRUE(p.persistent());
    EXPECT_EQ(p.get_int("coins"), 60);
    EXPECT_EQ(p.get_int("NP_unlock_level"), 5);
    EXPECT_FALSE(p.has_key("name"));
    EXPECT_EQ(lines_with("held in memory"), 1);
    EXPECT_EQ(log.lines().size(), 1u);

    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
    disk_faults::clear();
    // Nothing of the refused changes reached the file, not a part of them.
    EXPECT_EQ(in_file(file),
              (std::map<std::string, std::string>{
                  {"NP_unlock_level", "4"}, {"coins", "40"}, {"name", "Ada| 1234"}}));
    if (r.by_retry) {
      p.retry_if_due(109.9);
      EXPECT_EQ(p.state(), save_state::held);
      p.retry_if_due(110);
    } else {
      p.set_int("total_right", 1);
    }
    EXPECT_EQ(p.state(), save_state::saved);
    auto expected = std::map<std::string, std::string>{{"NP_unlock_level", "5"}, {"coins", "60"}};
    if (!r.by_retry) expected["total_right"] = "1";
    EXPECT_EQ(in_file(file), expected);
    EXPECT_EQ(lines_with("the held changes are written: NP_unlock_level, coins, name"), 1);
  }
}

// At its close the store tries once more; what still cannot be written is named in the log.
TEST_F(preference_store_held_test, held_changes_get_a_last_try_when_the_store_closes) {
  {
    engine::preference_store p(file, log);
    p.set_int("coins", 40);
    disk_faults::set(dir, disk_faults::fault::full);
    p.delete_all();
    p.set_int("playing_level", 3);
    disk_faults::clear();
  }
  EXPECT_EQ(in_file(file), (std::map<std::string, std::string>{{"playing_level", "3"}}));
  {
    engine::preference_store p(file, log);
    disk_faults::set(dir, disk_faults::fault::failing);
    p.set_int("coins", 80);
  }
  disk_faults::clear();
  EXPECT_EQ(lines_with("could not write (coins); they are lost"), 1);
  EXPECT_EQ(in_file(file), (std::map<std::string, std::string>{{"playing_level", "3"}}));
}

// A real full disk: a small tmpfs with every block taken. Needs root to mount it.
TEST_F(preference_store_held_test, a_full_tmpfs_holds_the_changes_until_there_is_room) {
  const auto small = dir / "small";
  std::filesystem::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  {
    engine::preference_store p(small / "prefs.db", log);
    p.set_int("coins", 40);
    {
      std::ofstream filler(small / "filler", std::ios::binary);
      const std::string block(4096, 'x');
      while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
      }
    }
    std::string big(16 << 10, 'n');  // more than a page: the file must grow
    p.set_string("name", big);
    p.set_int("coins", 60);
    EXPECT_EQ(p.state(), save_state::held);
    EXPECT_EQ(lines_with("database or disk is full"), 1);
    std::filesystem::remove(small / "filler");
    p.retry_if_due(0);
    p.retry_if_due(engine::preference_store::retry_seconds);
    EXPECT_EQ(p.state(), save_state::saved);
    const auto stored = in_file(small / "prefs.db");
    EXPECT_EQ(stored.at("coins"), "60");
    EXPECT_EQ(stored.at("name"), big);
  }
  ::umount(small.c_str());
}

// A damaged store loses only the rows on its damaged pages: the ones before and after them go
// into the fresh store, and the log names them.
TEST_F(preference_store_fault_test, a_damaged_store_keeps_the_rows_that_can_be_read) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql =
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);"
        "INSERT INTO prefs VALUES ('NP_unlock_level', 5, NULL), ('coins', 123, NULL),"
        "('name', NULL, 'Ada| 1234'), ('email', NULL, 'ada@example.org');";
    for (int i = 0; i < 400; ++i)
      sql += "INSERT INTO prefs VALUES ('filler_" + std::to_string(i) + "', NULL, '" +
             std::string(60, 'f') + "');";
    sql += "INSERT INTO prefs VALUES ('total_right', 77, NULL), ('language_index', 2, NULL);";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // The table's leaf pages in the order of their rows; the middle one is damaged.
    std::vector<int> leaves;
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT pageno FROM dbstat WHERE name = 'prefs' AND "
                                 "pagetype = 'leaf' ORDER BY path",
                                 -1, &q, nullptr),
              SQLITE_OK);
    while (sqlite3_step(q) == SQLITE_ROW) leaves.push_back(sqlite3_column_int(q, 0));
    sqlite3_finalize(q);
    sqlite3_close(db);
    ASSERT_GE(leaves.size(), 5u);
    overwrite(file, static_cast<std::streamoff>(leaves[leaves.size() / 2] - 1) * 4096,
              std::string(16, '\xff'));
  }
  engine::preference_store p(file, log);
  EXPECT_EQ(p.state(), save_state::saved);
  EXPECT_EQ(set_aside(), 1);
  auto check = [](const engine::preference_store& s) {
    EXPECT_EQ(s.get_int("NP_unlock_level"), 5);
    EXPECT_EQ(s.get_int("coins"), 123);
    EXPECT_EQ(s.get_string("name"), "Ada| 1234");
    EXPECT_EQ(s.get_string("email"), "ada@example.org");
    EXPECT_EQ(s.get_int("total_right"), 77);
    EXPECT_EQ(s.get_int("language_index"), 2);
    int fillers = 0;
    for (int i = 0; i < 400; ++i) fillers += s.has_key("filler_" + std::to_string(i));
    EXPECT_GT(fillers, 300);
    EXPECT_LT(fillers, 400);
  };
  check(p);
  EXPECT_EQ(lines_with("moved to"), 1);
  EXPECT_EQ(lines_with("of its values could be read (NP_unlock_level, coins, email,"), 1);
  EXPECT_EQ(lines_with("the rest is lost"), 1);
  // They are in the fresh file.
  engine::logger quiet;
  quiet.set_echo(false);
  engine::preference_store again(file, quiet);
  check(again);
  EXPECT_TRUE(quiet.lines().empty());
  EXPECT_EQ(set_aside(), 1);
}

}  // namespace
