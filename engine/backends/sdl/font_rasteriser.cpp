#include "engine/backends/sdl/font_rasteriser.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/backends/sdl/font_lookup.h"

namespace engine {

namespace {

Uint8 channel(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color sdl_colour(color c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The surface's pixels as they are, moved to the texture's byte order; nothing is blended.
std::optional<texture> to_texture(SDL_Surface* surface) {
  if (surface == nullptr) return std::nullopt;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (argb == nullptr) return std::nullopt;
  texture out(argb->w, argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* from =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    std::uint32_t* to = out.row(y);
    for (int x = 0; x < argb->w; ++x) {
      const Uint32 p = from[x];
      to[x] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return out;
}

}  // namespace

struct font_rasteriser::impl {
  bool ttf_ready = false;
  TTF_Font* font = nullptr;
  std::string error;
  ~impl() {
    if (font != nullptr) TTF_CloseFont(font);
    if (ttf_ready) TTF_Quit();
  }
};

font_rasteriser::font_rasteriser(const std::filesystem::path& file, int point_size, hinting h)
    : impl_(std::make_unique<impl>()) {
  // SDL_ttf counts its starts and stops, so a rasteriser may come and go beside the renderer.
  if (TTF_Init() != 0) {
    impl_->error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return;
  }
  impl_->ttf_ready = true;
  impl_->font = TTF_OpenFont(file.string().c_str(), point_size);
  std::error_code ec;
  if (impl_->font == nullptr && !std::filesystem::exists(file, ec)) {
    // Systems keep the same font file in different folders: fontconfig knows where.
    if (auto found = font_lookup().by_file_name(file.filename().string()); !found.empty())
      impl_->font = TTF_OpenFont(found.string().c_str(), point_size);
  }
  if (impl_->font == nullptr) impl_->error = TTF_GetError();
  if (impl_->font != nullptr && h == hinting::light)
    TTF_SetFontHinting(impl_->font, TTF_HINTING_LIGHT);
}

font_rasteriser::~font_rasteriser() = default;

const std::string& font_rasteriser::open_error() const {
  return impl_->error;
}

bool font_rasteriser::has_glyph(std::uint32_t code_point) const {
  return impl_->font != nullptr && TTF_GlyphIsProvided32(impl_->font, code_point) != 0;
}

int font_rasteriser::kerning(std::uint32_t before, std::uint32_t after) const {
  return impl_->font != nullptr ? TTF_GetFontKerningSizeGlyphs32(impl_->font, before, after) : 0;
}

std::optional<texture> font_rasteriser::glyph(std::uint32_t code_point, color c) {
  if (impl_->font == nullptr) return std::nullopt;
  return to_texture(TTF_RenderGlyph32_Blended(impl_->font, code_point, sdl_colour(c)));
}

std::optional<texture> font_rasteriser::text(const std::string& utf8, int point_size, color c) {
  if (impl_->font == nullptr || utf8.empty()) return std::nullopt;
  TTF_SetFontSize(impl_->font, point_size);
  return to_texture(TTF_RenderUTF8_Blended(impl_->font, utf8.c_str(), sdl_colour(c)));
}

}  // namespace engine
