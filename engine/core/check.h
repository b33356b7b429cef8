#pragma once

#include <cstdlib>
#include <string>

// Checks for a programmer's mistake that the program can survive: the failure is logged with where
// it was caught and what to fix, and the function gives up, in every build (they never compile
// away as assert does). Use them where a wrong name, a missing object or a call out of order would
// otherwise crash; bad data from files or replies is not a mistake and is handled where it is read.
//
//   SC_FAIL_IF(!target, "bind the button to a live component");
//   SC_FAIL_IF_V(index >= size, nullptr, "index " + std::to_string(index) + " is past the end");

namespace engine::detail {
// Logs "file:line: check `condition` failed: message" as an error line of the running app's log,
// or on standard error when no app runs.
void report_check_failure(const char* file, int line, const char* condition,
                          const std::string& message);
}  // namespace engine::detail

namespace engine {
class logger;
// Where failed checks are logged: the running app's log, set while the app lives; null (the
// default) writes them on standard error.
void set_check_log(logger* log);
}  // namespace engine

#define SC_FAIL_IF(cond, message)                                                   \
  do {                                                                              \
    if (cond) {                                                                     \
      ::engine::detail::report_check_failure(__FILE__, __LINE__, #cond, (message)); \
      return;                                                                       \
    }                                                                               \
  } while (false)

#define SC_FAIL_IF_V(cond, result, message)                                         \
  do {                                                                              \
    if (cond) {                                                                     \
      ::engine::detail::report_check_failure(__FILE__, __LINE__, #cond, (message)); \
      return result;                                                                \
    }                                                                               \
  } while (false)

// For the few mistakes nothing can survive (a second app, no app at all): reports, then aborts,
// in every build.
#define SC_FATAL_IF(cond, message)                                                  \
  do {                                                                              \
    if (cond) {                                                                     \
      ::engine::detail::report_check_failure(__FILE__, __LINE__, #cond, (message)); \
      std::abort();                                                                 \
    }                                                                               \
  } while (false)

// Reports the failure and goes on.
#define SC_CHECK(cond, message)                                                                \
  do {                                                                                         \
    if (!(cond)) ::engine::detail::report_check_failure(__FILE__, __LINE__, #cond, (message)); \
  } while (false)
