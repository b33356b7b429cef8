#include "tools/web/icon_maker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/logger.h"
#include "engine/gfx/png_codec.h"
#include "engine/gfx/resources.h"
#include "engine/gfx/sprite.h"
#include "game/shell/ui_art.h"

namespace {

float channel(std::uint32_t p, int shift) {
  return static_cast<float>(p >> shift & 0xFFu);
}

}  // namespace

engine::texture icon_maker::scaled(const engine::texture& source, float x, float y, float w,
                                   float h, int size) {
  engine::texture out(size, size);
  // Samples stay inside the block: its neighbours in an atlas must not bleed into its edges.
  const int first_x = std::max(0, static_cast<int>(x)), first_y = std::max(0, static_cast<int>(y));
  const int last_x = std::min(source.width(), static_cast<int>(x + w)) - 1;
  const int last_y = std::min(source.height(), static_cast<int>(y + h)) - 1;
  const float step_x = w / static_cast<float>(size), step_y = h / static_cast<float>(size);
  for (int oy = 0; oy < size; ++oy) {
    // The middle of the output pixel, in the source's pixels.
    const float sy = std::clamp(y + (static_cast<float>(oy) + 0.5f) * step_y - 0.5f,
                                static_cast<float>(first_y), static_cast<float>(last_y));
    const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, last_y);
    const float fy = sy - static_cast<float>(y0);
    for (int ox = 0; ox < size; ++ox) {
      const float sx = std::clamp(x + (static_cast<float>(ox) + 0.5f) * step_x - 0.5f,
                                  static_cast<float>(first_x), static_cast<float>(last_x));
      const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, last_x);
      const float fx = sx - static_cast<float>(x0);
      const std::uint32_t a = source.row(y0)[x0], b = source.row(y0)[x1], c = source.row(y1)[x0],
                          d = source.row(y1)[x1];
      std::uint32_t p = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const float top = channel(a, shift) * (1 - fx) + channel(b, shift) * fx;
        const float bottom = channel(c, shift) * (1 - fx) + channel(d, shift) * fx;
        const float v = std::clamp(top * (1 - fy) + bottom * fy + 0.5f, 0.0f, 255.0f);
        p |= static_cast<std::uint32_t>(v) << shift;
      }
      out.row(oy)[ox] = p;
    }
  }
  return out;
}

namespace {

// The share picture's block, or nullptr with the reason.
std::shared_ptr<engine::sprite> share_picture(engine::resources& res, std::string* error) {
  auto share = ui_art::get(res, "share");
  if (!share || !share->source()) {
    if (error) *error = "the share picture cannot be drawn";
    return nullptr;
  }
  return share;
}

}  // namespace

bool icon_maker::write_all(const std::filesystem::path& dir, std::string* error) {
  engine::logger log;
  log.set_echo(false);
  engine::resources res({}, log);
  const auto share = share_picture(res, error);
  if (!share) return false;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const auto r = share->rect();
  const std::pair<const char*, int> icons[] = {
      {"icon-192.png", 192}, {"icon-512.png", 512}, {"apple-touch-icon.png", 180}};
  for (const auto& [file, size] : icons) {
    const auto icon = scaled(*share->source(), r.x, r.y, r.w, r.h, size);
    if (!engine::png_codec::write_file(icon, dir / file, error)) return false;
  }
  return engine::png_codec::write_file(maskable(*share->source(), r.x, r.y, r.w, r.h, 512),
                                       dir / "icon-maskable-512.png", error);
}

engine::texture icon_maker::maskable(const engine::texture& source, float x, float y, float w,
                                     float h, int size) {
  // A launcher crops a maskable icon to a circle or a rounded square of its own: the icon fills
  // its square, and all that matters lies within the middle 80 %. So the picture, without its own
  // rounded corners (its outer 8 %), goes in the middle 80 %, and its edges run on to the icon's.
  const int inner = size * 4 / 5, margin = (size - inner) / 2;
  const auto picture = scaled(source, x + w * 0.08f, y + h * 0.08f, w * 0.84f, h * 0.84f, inner);
  engine::texture out(size, size);
  for (int oy = 0; oy < size; ++oy)
    for (int ox = 0; ox < size; ++ox)
      out.row(oy)[ox] =
          picture.row(std::clamp(oy - margin, 0, inner - 1))[std::clamp(ox - margin, 0, inner - 1)];
  return out;
}

bool icon_maker::write_hicolor(const std::filesystem::path& dir, const std::string& name,
                               std::string* error) {
  engine::logger log;
  log.set_echo(false);
  engine::resources res({}, log);
  const auto share = share_picture(res, error);
  if (!share) return false;
  const auto r = share->rect();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const auto folder = dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto icon = scaled(*share->source(), r.x, r.y, r.w, r.h, size);
    if (!engine::png_codec::write_file(icon, folder / (name + ".png"), error)) return false;
  }
  return true;
}
