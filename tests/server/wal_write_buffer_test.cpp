// The log's writes gathered into one buffer must never show: a reader on the default layer sees
// every commit whole (a commit whose disk sync is left to its caller too), a transaction larger
// than the cache reads back its own buffered frames, and a log left behind by a writer that never
// checkpointed recovers in full.
#include "server/wal_write_buffer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

long long number(sqlite3* db, const char* sql) {
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
  const long long n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
  sqlite3_finalize(q);
  return n;
}

TEST(wal_write_buffer, commits_read_whole_beside_it_and_its_log_recovers) {
  const auto file =
      std::filesystem::temp_directory_path() / ("sc-walbuf-" + std::to_string(::getpid()) + ".db");
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + end);
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &writer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            wal_write_buffer::install()),
            SQLITE_OK);
  // A cache of a few pages: a large transaction spills, and reads its own frames back.
  ASSERT_EQ(sqlite3_exec(writer,
                         "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                         "PRAGMA wal_autocheckpoint=0; PRAGMA cache_size=8; CREATE TABLE t (k "
                         "INTEGER PRIMARY KEY, v BLOB)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  long long rows = 0;
  for (int batch = 0; batch < 60; ++batch) {
    // Every tenth batch is large: 2,000 rows of 300 bytes, far past the cache.
    const int n = batch % 10 == 9 ? 2000 : 40;
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(sqlite3_exec(writer, "INSERT INTO t (v) VALUES (randomblob(300))", nullptr, nullptr,
                             nullptr),
                SQLITE_OK);
    ASSERT_EQ(number(writer, "SELECT COUNT(*) FROM t"), rows + n);  // its own, before the commit
    {
      // Every other commit leaves its disk sync to its caller: its frames still reach the file
      // before a reader sees them.
      std::optional<wal_write_buffer::deferred_syncs> later;
      if (batch % 2) later.emplace();
      ASSERT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    rows += n;
    ASSERT_EQ(number(reader, "SELECT COUNT(*) FROM t"), rows) << "after batch " << batch;
    ASSERT_EQ(number(reader, "SELECT SUM(length(v)) FROM t"), rows * 300);
  }
  sqlite3_close(reader);
  // The log stays as it is (no checkpoint on close): a new connection finds every row in it.
  sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(writer);
  ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);
  sqlite3* again = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &again, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(number(again, "SELECT COUNT(*) FROM t"), rows);
  EXPECT_EQ(
      number(again, "SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
  sqlite3_close(again);
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + end);
}

}  // namespace
