#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/picture_maker/picture_description.h"

namespace pictures {

// The pictures file, assets/pictures/pictures.json: a JSON array with one entry per question
// picture, giving its image number, its subject, a background by name, our own drawings by name
// with where they stand, up to three emoji (optionally placed) and optional coloured shapes, and
// the picture's credit line and the names of what it shows. A malformed entry costs only itself:
// it is left out with a line that names the file, the line the entry starts on and its image
// number, and the rest are drawn.
class pictures_file {
 public:
  // The usable entries and how many malformed ones were left out.
  struct contents {
    std::vector<description> pictures;
    int skipped = 0;
  };

  // nullopt when the text is no JSON array at all; each problem found is a line in `problems`.
  static std::optional<contents> parse(std::string_view json_text, const std::string& source,
                                       std::vector<std::string>& problems);
  // The same for a file; nullopt also when it cannot be read.
  static std::optional<contents> read(const std::filesystem::path& path,
                                      std::vector<std::string>& problems);
};

}  // namespace pictures
