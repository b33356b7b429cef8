#pragma once

#include <filesystem>
#include <string>

#include "engine/gfx/texture.h"

// The game's icons, made from its own share picture (the Southern Cross over a night sky): for the
// web app icon-192.png, icon-512.png and icon-maskable-512.png (the picture in the middle 80 %, its
// rounded corners cut away and its edges running on) for the manifest and apple-touch-icon.png
// (180) for iOS; for the desktop package the hicolor theme's sizes from 16 to 512.
class icon_maker {
 public:
  // `size` x `size` pixels of the block (x, y, w, h) of `source`, resampled bilinearly.
  static engine::texture scaled(const engine::texture& source, float x, float y, float w, float h,
                                int size);
  // `size` x `size` pixels: the block without its outer 8 % (the picture's rounded corners) in
  // the middle 80 %, its edge pixels running on to the icon's edges.
  static engine::texture maskable(const engine::texture& source, float x, float y, float w, float h,
                                  int size);
  // Writes every icon into `dir`; false with the reason when one cannot be written.
  static bool write_all(const std::filesystem::path& dir, std::string* error);
  // Writes `dir`/NxN/apps/`name`.png for each of the theme's sizes; false with the reason when
  // one cannot be written.
  static bool write_hicolor(const std::filesystem::path& dir, const std::string& name,
                            std::string* error);
};
