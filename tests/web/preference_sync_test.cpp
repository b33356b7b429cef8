#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/logger.h"
#include "engine/prefs/preference_store.h"

namespace {

// The browser's build saves the store's file to IndexedDB after each change that reached it.
TEST(preference_sync_test, every_change_that_reaches_the_file_is_told) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("prefs-sync-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::logger log;
  log.set_echo(false);
  int told = 0;
  {
    engine::preference_store store(dir / "prefs.db", log);
    store.set_after_write([&] { ++told; });
    store.set_int("coins", 40);
    store.set_string("name", "Matilda");
    EXPECT_EQ(told, 2);
    store.delete_key("coins");
    store.delete_all();
    EXPECT_EQ(told, 4);
    EXPECT_EQ(store.get_int("coins", -1), -1);  // reads tell nothing
    EXPECT_EQ(told, 4);
  }
  // A store kept in memory has no file to save.
  engine::preference_store memory({}, log);
  memory.set_after_write([&] { ++told; });
  memory.set_int("coins", 1);
  EXPECT_EQ(told, 4);
  std::filesystem::remove_all(dir);
}

}  // namespace
