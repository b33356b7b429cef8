#include "app/game/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/fixtures/scratch_dir.h"

namespace {

// One copy of the game per data folder: a second is refused with the first one's process, and a
// copy killed with SIGKILL leaves the folder free.
TEST(data_folder_lock, a_second_copy_is_refused_until_the_first_one_ends_however_it_ends) {
  fixtures::scratch_dir scratch("sc-lock");
  const auto data = scratch / "data";
  {
    data_folder_lock first(data);
    ASSERT_TRUE(first.held()) << first.why();
    data_folder_lock second(data);
    EXPECT_TRUE(second.taken());
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.why(), "process " + std::to_string(::getpid()));
    data_folder_lock elsewhere(scratch / "other");
    EXPECT_TRUE(elsewhere.held());
  }
  EXPECT_TRUE(data_folder_lock(data).held());

  // Another process holds it until it is killed.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    data_folder_lock mine(data);
    const char said = mine.held() ? 'y' : 'n';
    if (::write(ready[1], &said, 1) != 1) _exit(3);
    ::pause();
    _exit(0);
  }
  ::close(ready[1]);
  char said = 0;
  ASSERT_EQ(::read(ready[0], &said, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(said, 'y');
  {
    data_folder_lock refused(data);
    EXPECT_TRUE(refused.taken());
    EXPECT_EQ(refused.why(), "process " + std::to_string(child));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(data_folder_lock(data).held());
}

TEST(data_folder_lock, a_folder_where_no_lock_file_can_be_made_stops_nothing) {
  fixtures::scratch_dir scratch("sc-lock");
  std::filesystem::create_directories(scratch / "data" / "southern-cross.lock");
  data_folder_lock lock(scratch / "data");
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(lock.taken());
  EXPECT_FALSE(lock.why().empty());
}

}  // namespace
