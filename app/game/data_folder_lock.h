#pragma once

#include <filesystem>
#include <string>

// The one copy of the game that plays on a data folder: an advisory lock (flock) on a file in the
// folder, held for the life of this object. The kernel lets it go when the process ends, however
// it ends, so a copy that was killed never leaves the folder locked.
class data_folder_lock {
 public:
  // Takes the lock on `dir`, making the folder when it is missing.
  explicit data_folder_lock(const std::filesystem::path& dir);
  ~data_folder_lock();
  data_folder_lock(const data_folder_lock&) = delete;
  data_folder_lock& operator=(const data_folder_lock&) = delete;

  // This copy plays on the folder.
  bool held() const { return fd_ >= 0; }
  // Another copy holds it. Neither this nor held(): the lock file cannot be made, and nothing
  // stops a second copy.
  bool taken() const { return taken_; }
  // Why it is not held: the process that holds it, or what is wrong with the lock file.
  const std::string& why() const { return why_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  bool taken_ = false;
  std::string why_;
};
