#pragma once

#include <filesystem>
#include <string>

#include "engine/gfx/texture.h"

namespace pictures {

// Writes a finished picture as a PNG file. The file is written beside its target and renamed into
// place, so a run that stops half way never leaves a cut-off picture that looks up to date.
class png_file {
 public:
  // False with the reason in `error` when the file could not be written.
  static bool write(const engine::texture& picture, const std::filesystem::path& path,
                    std::string* error = nullptr);
};

}  // namespace pictures
