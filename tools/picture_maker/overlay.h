#pragma once

#include <vector>

#include "engine/gfx/texture.h"
#include "tools/picture_maker/raster.h"

namespace pictures {

// A small picture laid over a raster: an emoji, a line of label text or a thumbnail. It is kept
// in floats with its colour multiplied by its alpha, so it can be scaled, blurred into a shadow
// and blended without dark fringes at its soft edges.
class overlay {
 public:
  overlay() = default;
  overlay(int w, int h, std::vector<float> rgba) : width_(w), height_(h), rgba_(std::move(rgba)) {}

  // The inked part of a texture, with a clear one-pixel margin; `trimmed` gets where that part
  // starts within the texture. `premultiplied` says whether the texture's colours are already
  // multiplied by their alpha (as a colour font's glyphs come).
  static overlay trimmed_from(const engine::texture& t, bool premultiplied,
                              point* trimmed = nullptr);
  // The whole texture, straight alpha.
  static overlay whole(const engine::texture& t);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0; }

  // Area averaging when shrinking, bilinear when enlarging.
  overlay scaled(int w, int h) const;
  // Back to bytes with straight alpha.
  engine::texture to_texture() const;

  // How light its own colours are, 0..1.
  float lightness() const;

  void draw(raster& onto, int left, int top, float opacity = 1) const;
  // A soft copy of its outline in one colour, drawn under it so it stands off the background.
  // With a spread above one the blurred outline is thickened into a halo.
  void draw_shadow(raster& onto, int left, int top, int blur, rgb colour, float opacity,
                   float spread = 1) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<float> rgba_;
};

}  // namespace pictures
