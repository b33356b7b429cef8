#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/texture.h"
#include "tools/picture_maker/emoji_glyphs.h"
#include "tools/picture_maker/picture_description.h"

namespace pictures {

// Draws one question picture from its description: the themed background, then our own drawings,
// then the coloured shapes with a soft drop shadow each, then the emoji. The same description
// always gives the same picture, so a rebuild only changes what the pictures file changed.
class picture_painter {
 public:
  explicit picture_painter(const std::filesystem::path& emoji_font = emoji_glyphs::default_font);

  // Empty when the emoji font opened; otherwise why not. Painting still works without it, only
  // the emoji are missing.
  const std::string& open_error() const { return emoji_.open_error(); }

  // A picture_width x picture_height picture. An unknown background is painted plain grey and an
  // emoji the font lacks is left out, each with a line in `problems` naming the image number.
  engine::texture paint(const description& what, std::vector<std::string>& problems);

 private:
  emoji_glyphs emoji_;
};

}  // namespace pictures
