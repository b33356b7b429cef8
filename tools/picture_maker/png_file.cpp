#include "tools/picture_maker/png_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/gfx/png_codec.h"

namespace pictures {

bool png_file::write(const engine::texture& picture, const std::filesystem::path& path,
                     std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "cannot write " + path.string() + ": " + why;
    return false;
  };
  if (picture.width() <= 0 || picture.height() <= 0) {
    if (error != nullptr) *error = "the picture is empty";
    return false;
  }
  const std::vector<std::uint8_t> bytes =
      engine::png_codec::encode(picture, engine::png_codec::effort::quick);
  if (bytes.empty()) return fail("the PNG encoder failed");
  const std::filesystem::path partial = path.string() + ".part";
  std::error_code ec;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return fail(std::strerror(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(partial, ec);
      return fail("the file could not be written in full");
    }
  }
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    return fail(ec.message());
  }
  return true;
}

}  // namespace pictures
