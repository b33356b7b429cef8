#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/geometry.h"
#include "engine/gfx/texture.h"

namespace engine {

// A font file opened for drawing single glyphs and lines of text into textures, for code that
// makes pictures ahead of time rather than drawing a screen. A glyph or a line comes out on a
// clear texture as tall as the font's line: a colour font's glyphs in their own colours, already
// multiplied by their coverage; a plain font's text in the colour asked for, with its coverage as
// alpha. SDL stays behind the pimpl.
class font_rasteriser {
 public:
  // How the glyphs are fitted to the pixel grid: the font's own instructions, or FreeType's light
  // auto-hinting, which the screen's renderer draws every text with.
  enum class hinting { normal, light };
  font_rasteriser(const std::filesystem::path& file, int point_size, hinting h = hinting::normal);
  ~font_rasteriser();
  font_rasteriser(const font_rasteriser&) = delete;
  font_rasteriser& operator=(const font_rasteriser&) = delete;

  // Empty when the font opened; otherwise why not. A font that did not open draws nothing.
  const std::string& open_error() const;

  bool has_glyph(std::uint32_t code_point) const;
  // The font's own kerning between two characters, in pixels (its old kerning table, which
  // FreeType lays text out by where HarfBuzz does not); 0 for none.
  int kerning(std::uint32_t before, std::uint32_t after) const;
  // nullopt when the font cannot draw it.
  std::optional<texture> glyph(std::uint32_t code_point, color c);
  // One line of UTF-8 text at the given size; nullopt when nothing could be drawn.
  std::optional<texture> text(const std::string& utf8, int point_size, color c);

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};

}  // namespace engine
