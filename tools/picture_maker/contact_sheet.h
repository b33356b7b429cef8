#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/texture.h"

namespace engine {
class font_rasteriser;
}

namespace pictures {

// All question pictures as small thumbnails in a grid of up to ten a row, each labelled with
// its image number and the whole headed with their count, so the set can be checked at a glance
// after a change to the pictures file.
class contact_sheet {
 public:
  static constexpr int thumbnail_width = 160;
  static constexpr int thumbnail_height = 100;
  static constexpr const char* default_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // A picture with the text shown under it.
  struct entry {
    std::string label;
    engine::texture picture;
  };

  explicit contact_sheet(const std::filesystem::path& label_font = default_font);
  ~contact_sheet();
  contact_sheet(const contact_sheet&) = delete;
  contact_sheet& operator=(const contact_sheet&) = delete;

  // Empty when the label font opened; otherwise why not. Without it the sheet has no labels.
  const std::string& open_error() const { return error_; }

  // A picture reduced to thumbnail size, averaging the pixels each thumbnail pixel covers.
  static engine::texture thumbnail(const engine::texture& picture);

  engine::texture draw(const std::vector<entry>& pictures);

 private:
  std::unique_ptr<engine::font_rasteriser> font_;
  std::string error_;
};

}  // namespace pictures
