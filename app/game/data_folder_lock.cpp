#include "app/game/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

data_folder_lock::data_folder_lock(const std::filesystem::path& dir)
    : file_(dir / "southern-cross.lock") {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Not inherited by the programs the game starts (the browser), which would keep it held.
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    why_ = std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      taken_ = true;
      char pid[32] = {};
      const auto n = ::pread(fd_, pid, sizeof pid - 1, 0);
      std::string holder(pid, n > 0 ? static_cast<std::size_t>(n) : 0);
      if (auto nl = holder.find('\n'); nl != std::string::npos) holder.erase(nl);
      why_ = holder.empty() ? "another process" : "process " + holder;
    } else {
      why_ = std::strerror(error);
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
  // Who holds it, for the words of a second copy.
  const std::string pid = std::to_string(::getpid()) + "\n";
  const bool written = ::ftruncate(fd_, 0) == 0 &&
                       ::pwrite(fd_, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  // The lock holds all the same; a second copy's message only lacks the number.
  if (!written) why_ = "the process number could not be written";
}

data_folder_lock::~data_folder_lock() {
  if (fd_ >= 0) ::close(fd_);
}
