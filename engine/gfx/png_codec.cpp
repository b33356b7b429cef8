#include "engine/gfx/png_codec.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void no_flush(png_structp) {}

// A middling zlib level and the two cheapest row filters. libpng reports errors by jumping back
// to the setjmp; nothing in this frame needs destroying beyond the write struct.
bool encode_quick(const texture& t, std::vector<std::uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(static_cast<std::size_t>(t.height()));
  for (int y = 0; y < t.height(); ++y)
    rows[static_cast<std::size_t>(y)] =
        reinterpret_cast<png_bytep>(const_cast<std::uint32_t*>(t.row(y)));
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, append, no_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(t.width()), static_cast<png_uint_32>(t.height()),
               8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 4);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> png_codec::encode(const texture& t, effort e) {
  if (e == effort::quick) {
    std::vector<std::uint8_t> out;
    if (t.width() <= 0 || t.height() <= 0 || !encode_quick(t, out)) return {};
    return out;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(t.width());
  image.height = static_cast<png_uint_32>(t.height());
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  const void* pixels = t.pixels().data();
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return {};
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::optional<texture> png_codec::decode(const std::vector<std::uint8_t>& bytes,
                                         std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    if (error) *error = image.message;
    return std::nullopt;
  }
  // The header says how much to allocate, and a file may claim anything: past the bound the
  // picture is refused before a pixel is kept.
  if (image.width > max_side || image.height > max_side ||
      std::uint64_t{image.width} * image.height > max_pixels) {
    if (error)
      *error = "its header claims " + std::to_string(image.width) + " x " +
               std::to_string(image.height) + " pixels, past the " + std::to_string(max_side) +
               " a side and " + std::to_string(max_pixels) + " in all that a picture may have";
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  texture t(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, t.pixels().data(), 0, nullptr)) {
    if (error) *error = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return t;
}

std::optional<texture> png_codec::read_file(const std::filesystem::path& p, std::string* error) {
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  const auto size = in ? static_cast<std::streamoff>(in.tellg()) : std::streamoff(-1);
  if (size < 0) {
    if (error) *error = "cannot open " + p.string();
    return std::nullopt;
  }
  // Read in one go: a character at a time, the file took as long as a third of its decoding.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    if (error) *error = "cannot read " + p.string();
    return std::nullopt;
  }
  auto t = decode(bytes, error);
  if (!t && error) *error = p.string() + ": " + *error;
  return t;
}

bool png_codec::write_file(const texture& t, const std::filesystem::path& p, std::string* error) {
  auto bytes = encode(t);
  if (bytes.empty()) {
    if (error) *error = "the picture could not be encoded";
    return false;
  }
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()))) {
    if (error) *error = "cannot write " + p.string();
    return false;
  }
  return true;
}

}  // namespace engine
