#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Draws the question pictures from their short descriptions: a themed background painted in code,
// the optional coloured shapes, and one to three large emoji from the colour emoji font. It also
// lays finished pictures out on a labelled contact sheet so the whole set can be checked at a
// glance. SDL stays behind the pimpl, so code that only asks for pictures never sees it.
class picture_painter {
 public:
  static constexpr int picture_width = 640;
  static constexpr int picture_height = 400;
  static constexpr int thumbnail_width = 160;
  static constexpr int thumbnail_height = 100;
  static constexpr int most_emoji = 3;

  // A coloured shape over the background; x, y is its centre and w, h its size, all 0..1 of the
  // picture.
  struct shape {
    std::string kind;  // circle, rect, triangle, star or line
    std::uint8_t r = 0, g = 0, b = 0;
    float x = 0.5f, y = 0.5f, w = 0.2f, h = 0.2f;
  };

  // What one picture shows, as read from the pictures file.
  struct description {
    std::string img;  // the image number, also the file name
    std::string subject;
    std::string background;
    std::vector<std::string> emoji;
    std::vector<shape> shapes;
    std::string origin;  // where the entry came from ("pictures.json:12"), for messages
  };

  // 8-bit RGBA pixels, rows top to bottom, no padding.
  struct image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
  };

  // The usable entries of a pictures file and how many malformed ones were left out.
  struct parsed_file {
    std::vector<description> pictures;
    int skipped = 0;
  };

  // A picture with the text shown under it on the contact sheet.
  struct labelled_image {
    std::string label;
    image picture;
  };

  struct font_paths {
    std::filesystem::path emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    std::filesystem::path label = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  };

  picture_painter();
  explicit picture_painter(const font_paths& fonts);
  ~picture_painter();
  picture_painter(picture_painter&&) noexcept;
  picture_painter& operator=(picture_painter&&) noexcept;
  picture_painter(const picture_painter&) = delete;
  picture_painter& operator=(const picture_painter&) = delete;

  // Empty when both fonts opened; otherwise why not. Painting still works without fonts, only the
  // emoji and the labels are missing.
  const std::string& open_error() const;

  // Reads the entries of a pictures file (a JSON array). Malformed entries are left out, each with
  // a line in `problems` naming `source`, its line and its image number. nullopt when the text is
  // no JSON array at all (or the file cannot be read).
  static std::optional<parsed_file> parse(std::string_view json_text, const std::string& source,
                                          std::vector<std::string>& problems);
  static std::optional<parsed_file> read_file(const std::filesystem::path& path,
                                              std::vector<std::string>& problems);

  static bool is_background(std::string_view name);
  static const std::vector<std::string>& backgrounds();

  // Draws one picture_width x picture_height picture. An emoji the font lacks is left out with a
  // line in `problems` naming the image number.
  image paint(const description& what, std::vector<std::string>& problems);

  // All pictures as thumbnails in a grid, each labelled under it.
  image contact_sheet(const std::vector<labelled_image>& pictures);

  // Area-averaged reduction (or smooth enlargement) to the given size.
  static image resize(const image& source, int width, int height);

  static bool write_png(const image& picture, const std::filesystem::path& path,
                        std::string* error = nullptr);
  static std::optional<image> read_png(const std::filesystem::path& path,
                                       std::string* error = nullptr);

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};

}  // namespace engine
