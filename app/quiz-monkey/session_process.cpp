#include "app/quiz-monkey/session_process.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

session_process::result session_process::run(
    const std::function<int(std::atomic<long long>& frames)>& body,
    const std::vector<int>& own_codes) {
  result r;
  void* shared = ::mmap(nullptr, sizeof(std::atomic<long long>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    r.died = true;
    r.how = std::string("no shared memory for the child: ") + std::strerror(errno);
    return r;
  }
  auto* frames = new (shared) std::atomic<long long>(0);
  // What is buffered now would be written twice, once by each process.
  std::cout.flush();
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    r.died = true;
    r.how = std::string("cannot start the session: ") + std::strerror(errno);
  } else if (child == 0) {
    const int code = body(*frames);
    std::cout.flush();
    // exit, not _exit: the leak checker of a sanitizer build runs at exit.
    std::exit(code);
  } else {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool own = WIFEXITED(status) && std::find(own_codes.begin(), own_codes.end(),
                                                    WEXITSTATUS(status)) != own_codes.end();
    if (own) {
      r.exit_code = WEXITSTATUS(status);
    } else {
      r.died = true;
      r.how = WIFSIGNALED(status)
                  ? std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                        ::strsignal(WTERMSIG(status)) + ")"
                  : "exit status " + std::to_string(WEXITSTATUS(status));
    }
  }
  r.frames = frames->load();
  frames->~atomic();
  ::munmap(shared, sizeof(std::atomic<long long>));
  return r;
}
