#pragma once

#include <filesystem>
#include <string>

#include "engine/gfx/texture.h"

// The web app's icons, made from the game's own share picture (the Southern Cross over a night
// sky): icon-192.png and icon-512.png for the manifest, apple-touch-icon.png (180) for iOS.
class icon_maker {
 public:
  // `size` x `size` pixels of the block (x, y, w, h) of `source`, resampled bilinearly.
  static engine::texture scaled(const engine::texture& source, float x, float y, float w, float h,
                                int size);
  // Writes every icon into `dir`; false with the reason when one cannot be written.
  static bool write_all(const std::filesystem::path& dir, std::string* error);
};
