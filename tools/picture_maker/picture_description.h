#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pictures {

// Every question picture is this size; the game scales it into its frame.
inline constexpr int picture_width = 640;
inline constexpr int picture_height = 400;
inline constexpr int most_emoji = 3;

// A coloured shape over the background; x, y is its centre and w, h its size, all 0..1 of the
// picture.
struct shape {
  std::string kind;  // circle, rect, triangle, star or line
  std::uint8_t r = 0, g = 0, b = 0;
  float x = 0.5f, y = 0.5f, w = 0.2f, h = 0.2f;
};

// One of our own vector drawings (Uluru, the arch bridge, a waratah...) standing on the
// background: x, y is the middle of its foot and size its height, all 0..1 of the picture; flip
// mirrors it so it faces the other way.
struct drawing {
  std::string kind;
  float x = 0.5f, y = 0.85f, size = 0.6f;
  bool flip = false;
};

// Where the emoji go when the picture says so: the middle of their row, 0..1 of the picture, and
// their size against the usual one. Without it they sit in the middle at full size.
struct emoji_spot {
  float x = 0.5f, y = 0.52f, scale = 1.0f;
};

// What one picture shows, as read from the pictures file.
struct description {
  std::string img;  // the image number, also the file name
  std::string subject;
  std::string background;
  std::vector<std::string> emoji;
  std::vector<shape> shapes;
  std::vector<drawing> drawings;
  std::optional<emoji_spot> emoji_at;
  // The picture's own credit line, and the things it visibly shows, in short lowercase English
  // names; both are read by the game and the bank validator, the tool only checks them.
  std::string credit;
  std::vector<std::string> shows;
  std::string origin;  // where the entry came from ("pictures.json:12"), for messages
};

}  // namespace pictures
