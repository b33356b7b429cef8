#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/texture.h"

namespace engine {

// PNG reading and writing for textures.
class png_codec {
 public:
  // How hard the encoder works. `quick` takes about a fifth of the time of `smallest` for files a
  // few percent larger, which suits pictures made in bulk at build time.
  enum class effort { smallest, quick };
  // The largest picture decode takes: 64 MB of pixels, and a side no renderer refuses.
  static constexpr std::uint32_t max_side = 16384;
  static constexpr std::uint64_t max_pixels = 4096ull * 4096ull;

  static std::vector<std::uint8_t> encode(const texture& t, effort e = effort::smallest);
  // nullopt with a reason for bytes that are no PNG, or one larger than the bound.
  static std::optional<texture> decode(const std::vector<std::uint8_t>& bytes,
                                       std::string* error = nullptr);
  static std::optional<texture> read_file(const std::filesystem::path& p,
                                          std::string* error = nullptr);
  // Writes the file whole, replacing any earlier one; false with a reason on failure.
  static bool write_file(const texture& t, const std::filesystem::path& p,
                         std::string* error = nullptr);
};

}  // namespace engine
