#include "tools/picture_maker/contact_sheet.h"

#include <algorithm>

#include "engine/backends/sdl/font_rasteriser.h"
#include "tools/picture_maker/overlay.h"
#include "tools/picture_maker/raster.h"

namespace pictures {

contact_sheet::contact_sheet(const std::filesystem::path& label_font)
    : font_(std::make_unique<engine::font_rasteriser>(label_font, 13)) {
  if (!font_->open_error().empty())
    error_ = "cannot open the label font " + label_font.string() + ": " + font_->open_error();
}

contact_sheet::~contact_sheet() = default;

engine::texture contact_sheet::thumbnail(const engine::texture& picture) {
  if (picture.width() <= 0 || picture.height() <= 0) return {};
  if (picture.width() == thumbnail_width && picture.height() == thumbnail_height) return picture;
  return overlay::whole(picture).scaled(thumbnail_width, thumbnail_height).to_texture();
}

engine::texture contact_sheet::draw(const std::vector<entry>& pictures) {
  const int n = static_cast<int>(pictures.size());
  const int cols = std::clamp(n, 1, 10);
  const int rows = std::max(1, (n + cols - 1) / cols);
  const int margin = 16, gap = 12, label_h = 20, title_h = 40;
  const int width = margin * 2 + cols * thumbnail_width + (cols - 1) * gap;
  const int height =
      title_h + margin + rows * (thumbnail_height + label_h) + (rows - 1) * gap + margin;
  raster c(width, height, hex(0x222733));
  c.fill(vertical(0, hex(0x2A3142), static_cast<float>(height), hex(0x1C202A)));

  const engine::color ink_colour{236 / 255.0f, 236 / 255.0f, 240 / 255.0f, 1};
  auto draw_text = [&](const std::string& text, int size, float x, float y, bool centred) {
    const auto line = font_->text(text, size, ink_colour);
    if (!line) return;
    // The trimmed offset is put back so that all labels share one baseline.
    point ink;
    const overlay g = overlay::trimmed_from(*line, false, &ink);
    const int left = static_cast<int>(centred ? x - static_cast<float>(line->width()) / 2 : x);
    g.draw(c, left + static_cast<int>(ink.x), static_cast<int>(y + ink.y));
  };

  draw_text("Question pictures  \xC2\xB7  " + std::to_string(n), 18, margin, 10, false);
  for (int i = 0; i < n; ++i) {
    const int col = i % cols, row = i / cols;
    const int x = margin + col * (thumbnail_width + gap);
    const int y = title_h + margin + row * (thumbnail_height + label_h + gap);
    c.add_rect(static_cast<float>(x + 2), static_cast<float>(y + 3),
               static_cast<float>(x + thumbnail_width + 2),
               static_cast<float>(y + thumbnail_height + 3));
    c.apply_colour(hex(0x000000), 0.35f);
    const engine::texture thumb = thumbnail(pictures[static_cast<std::size_t>(i)].picture);
    if (thumb.width() == thumbnail_width) overlay::whole(thumb).draw(c, x, y);
    draw_text(pictures[static_cast<std::size_t>(i)].label, 13,
              static_cast<float>(x) + thumbnail_width / 2.0f,
              static_cast<float>(y + thumbnail_height + 3), true);
  }
  return c.to_texture();
}

}  // namespace pictures
