#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

// An RGBA picture in memory, rows from the top.
class texture {
 public:
  texture() = default;
  texture(int w, int h, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  bool readable() const { return readable_; }
  void set_readable(bool r) { readable_ = r; }

  std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  std::vector<std::uint32_t>& pixels() { return pixels_; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

  // Pixels are packed as 0xAABBGGRR (bytes R, G, B, A in memory on little-endian machines).
  static std::uint32_t pack(color c);
  void fill(color c);
  // Copies the block (x, y, w, h) into a new texture; false when it lies outside this one.
  bool copy_block(int x, int y, int w, int h, texture& out) const;

 private:
  int width_ = 0, height_ = 0;
  std::string name_;
  bool readable_ = true;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
