#include "engine/core/check.h"

#include <cstdio>
#include <string_view>

#include "engine/core/logger.h"

namespace engine {
namespace {
logger* g_check_log = nullptr;
}  // namespace

void set_check_log(logger* log) {
  g_check_log = log;
}
}  // namespace engine

namespace engine::detail {

void report_check_failure(const char* file, int line, const char* condition,
                          const std::string& message) {
  // Only the path below the project's folders: the build machine's prefix says nothing.
  std::string_view where(file);
  std::size_t cut = std::string_view::npos;
  for (const char* top :
       {"/engine/", "/game/", "/services/", "/server/", "/app/", "/tools/", "/tests/"})
    if (auto at = where.find(top); at < cut) cut = at;
  if (cut != std::string_view::npos) where.remove_prefix(cut + 1);
  std::string text = std::string(where) + ":" + std::to_string(line) + ": check `" + condition +
                     "` failed: " + message;
  if (g_check_log)
    g_check_log->error(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace engine::detail
