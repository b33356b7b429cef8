// The browser's font_lookup: a page has no fontconfig, and its fonts are the files the build
// packages at the paths the desktop finds them at. A face is its fallback file when that is
// there; a file by name is looked for in the packaged font folders.
#include <system_error>

#include "engine/backends/sdl/font_lookup.h"

namespace engine {

struct font_lookup::impl {};

font_lookup::font_lookup() : impl_(std::make_unique<impl>()) {}
font_lookup::~font_lookup() = default;

std::filesystem::path font_lookup::match(const std::string&) const {
  return {};
}

std::filesystem::path font_lookup::match_of_family(const std::string&) const {
  return {};
}

std::filesystem::path font_lookup::by_file_name(const std::string& file_name) const {
  std::error_code ec;
  if (file_name.empty() || !std::filesystem::is_directory("/usr/share/fonts", ec)) return {};
  for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->path().filename() == file_name) return it->path();
  return {};
}

std::filesystem::path font_lookup::face(const std::string& pattern,
                                        const std::filesystem::path& fallback) const {
  std::error_code ec;
  if (auto file = match(pattern); !file.empty()) return file;
  if (std::filesystem::is_regular_file(fallback, ec)) return fallback;
  return {};
}

}  // namespace engine
