#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/picture_maker/overlay.h"
#include "tools/picture_maker/picture_description.h"
#include "tools/picture_maker/raster.h"

namespace engine {
class font_rasteriser;
}

namespace pictures {

// The one to three large emoji that carry a picture's subject, taken from the colour emoji font.
// It reads each emoji text of a description down to the code point the font can draw, says why
// when one cannot be drawn (a flag, a sequence, a symbol the font lacks), keeps each glyph once
// for the whole run, and lays the glyphs out over a painted background with a soft glow behind
// them and a shadow, or a light halo where a dark emoji would vanish into a dark background.
class emoji_glyphs {
 public:
  static constexpr const char* default_font = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

  explicit emoji_glyphs(const std::filesystem::path& font = default_font);
  ~emoji_glyphs();
  emoji_glyphs(const emoji_glyphs&) = delete;
  emoji_glyphs& operator=(const emoji_glyphs&) = delete;

  // Empty when the font opened; otherwise why not.
  const std::string& open_error() const { return error_; }

  // The glyphs of the description's emoji, in order. An emoji that cannot be drawn is left out
  // with a line in `problems` naming the image number.
  std::vector<const overlay*> pick(const description& what, std::vector<std::string>& problems);

  // Draws the glyphs side by side in the middle of the picture; when the description has shapes,
  // smaller and wherever they cover the shapes least; at the given spot and scale when it has one.
  static void place(raster& c, const std::vector<const overlay*>& chosen,
                    const std::vector<shape>& shapes,
                    const std::optional<emoji_spot>& placed_at = {});

 private:
  // Null when the font cannot draw it.
  const overlay* glyph(std::uint32_t code_point);

  std::unique_ptr<engine::font_rasteriser> font_;
  std::string error_;
  std::map<std::uint32_t, overlay> glyphs_;
};

}  // namespace pictures
