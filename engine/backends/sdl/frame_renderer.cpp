#include "engine/backends/sdl/frame_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/ui_focus.h"
#include "engine/backends/sdl/font_lookup.h"
#include "engine/gfx/png_codec.h"
#include "engine/gfx/resources.h"
#include "engine/scene/fade_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/table_label.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"

namespace engine {

namespace {

// The interface's faces, by face number: DejaVu wherever fontconfig finds it; else the game's own
// copy, fonts/FILE in its assets; else what fontconfig offers in its place; else the DejaVu file
// where Debian puts it (and where the browser build packs it).
struct face_source {
  const char* what;
  const char* pattern;
  const char* file;
  const char* fallback;
};
constexpr face_source kFaces[] = {
    {"regular", "DejaVu Sans", "DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"bold", "DejaVu Sans:bold", "DejaVuSans-Bold.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"monospaced", "DejaVu Sans Mono", "DejaVuSansMono.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
};
constexpr int kFaceCount = static_cast<int>(std::size(kFaces));

using ref_rect = ui_rect;

Uint8 channel(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

bool contains(const SDL_FRect& r, float x, float y) {
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// The renderer's pictures are large (a scaled picture, a text, a whole screen: hundreds of kB to
// megabytes) and come and go with the screens. glibc raises its threshold for giving such blocks
// their own pages each time one is freed, and then carves them out of the heap, where freed ones
// stay resident between smaller blocks: fixed at 128 kB, each one's pages go back when it goes.
struct large_blocks_apart {
  large_blocks_apart() {
#if defined(__GLIBC__)
    static const bool once = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
    (void)once;
#endif
  }
};

// Keeps TTF initialised for as long as any renderer lives.
struct ttf_guard {
  ttf_guard() {
    if (TTF_WasInit() == 0) TTF_Init();
  }
};

struct dropdown_entry {
  SDL_FRect rect;
  game_object* object;
  int index;
};

}  // namespace

struct frame_renderer::impl {
  explicit impl(engine::app& a) : app(a) {}
  ~impl() { drop_target(); }

  engine::app& app;
  large_blocks_apart blocks;
  ttf_guard ttf;
  SDL_Surface* target = nullptr;
  // What the target was when its renderer was made: a window's surface made again for a new size
  // can come back at the same address, and the old renderer would keep drawing the old size.
  int target_w = 0, target_h = 0;
  void* target_pixels = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* own_surface = nullptr;  // offscreen pictures
  float scale = 1, root_w = 0, root_h = 0;
  std::map<std::pair<int, int>, TTF_Font*> fonts;
  std::vector<std::filesystem::path> face_files;  // by face, once looked up
  struct cached_text {
    SDL_Texture* tex;
    int w, h;
    std::int64_t used;
    std::size_t bytes;
  };
  std::map<std::tuple<std::string, int, int, int, int, Uint32>, cached_text> texts;
  std::map<std::pair<int, Uint32>, SDL_Texture*> discs;  // by radius and colour
  struct cached_sprite {
    SDL_Texture* tex;
    std::int64_t used;
    std::weak_ptr<const texture> source;  // a texture made later at the same address is another
    std::size_t bytes;
  };
  static constexpr std::size_t kSpriteBudget = sprite_budget, kTextBudget = text_budget;
  std::size_t sprite_bytes = 0, text_bytes = 0;
  // Sprites scaled to their place and tinted, so that each frame only copies them.
  std::map<std::tuple<const texture*, int, int, int, int, int, int, Uint32>, cached_sprite> sprites;
  std::size_t last_signature = 0;
  bool have_signature = false;
  bool cover_by_caller = false;
  bool own_blend = true;
  bool partial_draw = true;
  // What the renderer may draw into now: the part of the picture this frame changes (none: all of
  // it), and within it a text's own box while a text too long for it is cut.
  std::optional<SDL_Rect> frame_clip, clip;
  void set_clip(const std::optional<SDL_Rect>& r) {
    clip = r;
    SDL_RenderSetClipRect(renderer, r ? &*r : nullptr);
  }
  // What the last drawn frame showed, back to front: the clicks' targets.
  std::vector<placed_object> shown;
  std::vector<dropdown_entry> dropdown_entries;
  std::vector<std::pair<dropdown*, SDL_FRect>> open_dropdowns;
  std::int64_t frame = 0;
  std::int64_t drawn = 0;  // frames not skipped
  // What the last drawn frame showed, control by control: its look and its place in pixels.
  struct drawn_item {
    std::size_t look;
    SDL_Rect at;
    bool operator<(const drawn_item& o) const {
      return std::tie(look, at.x, at.y, at.w, at.h) <
             std::tie(o.look, o.at.x, o.at.y, o.at.w, o.at.h);
    }
    bool operator==(const drawn_item& o) const {
      return look == o.look && at.x == o.at.x && at.y == o.at.y && at.w == o.at.w && at.h == o.at.h;
    }
  };
  std::vector<drawn_item> last_items;
  std::size_t last_whole = 0;  // what concerns the whole picture: its size, scene, fade
  bool last_items_valid = false;
  SDL_Rect changed{0, 0, 0, 0};
  // The control the focus ring is drawn round this frame (0: none) and the entry of its open list.
  std::uint64_t ring_id = 0;
  int ring_entry = -1;
  std::vector<frame_renderer::text_fit> fits;  // the texts of the last drawn frame

  void drop_target() {
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.tex);
    texts.clear();
    for (auto& [k, t] : discs) SDL_DestroyTexture(t);
    discs.clear();
    for (auto& [k, t] : sprites) SDL_DestroyTexture(t.tex);
    sprites.clear();
    sprite_bytes = text_bytes = 0;
    have_signature = false;
    last_items_valid = false;
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    target = nullptr;
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    fonts.clear();
  }

  void use_target(SDL_Surface* s) {
    if (s == target && renderer && s->w == target_w && s->h == target_h &&
        s->pixels == target_pixels)
      return;
    drop_target();
    target = s;
    target_w = s->w;
    target_h = s->h;
    target_pixels = s->pixels;
    renderer = SDL_CreateSoftwareRenderer(s);
    if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }

  // The file of each face, looked up when text is first drawn; a face without one is said once.
  const std::filesystem::path& face_file(int face) {
    if (face_files.empty()) {
      font_lookup lookup;
      for (const auto& f : kFaces) {
        auto file = lookup.match_of_family(f.pattern);
        // An emoji or symbol font in the family's place would leave every label blank.
        if (file.empty()) file = app.resources().find_file(std::string("fonts/") + f.file);
        if (file.empty()) file = lookup.face(f.pattern, f.fallback);
        face_files.push_back(file);
        if (face_files.back().empty())
          app.log().error_once(
              std::string("font face ") + f.what,
              std::string("no font for ") + f.what + " text: fontconfig offers none for \"" +
                  f.pattern + "\", and neither fonts/" + f.file + " of the assets nor " +
                  f.fallback + " is there; " +
                  (&f == kFaces ? "text is not drawn" : "the regular face is used"));
      }
    }
    return face_files[static_cast<std::size_t>(std::clamp(face, 0, kFaceCount - 1))];
  }

  TTF_Font* open_face(int face, int px) {
    const auto& file = face_file(face);
    if (file.empty()) return nullptr;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (!f)
      app.log().error_once("font file " + file.string(),
                           "font " + file.string() + " cannot be opened: " + TTF_GetError());
    return f;
  }

  // Face 0 regular, 1 bold, 2 monospace; the regular face stands in for a missing other one.
  TTF_Font* font(int face, int px) {
    px = std::clamp(px, 6, 400);
    auto key = std::make_pair(face, px);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = open_face(face, px);
    if (!f && face != 0) f = open_face(0, px);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts[key] = f;
    return f;
  }

  static Uint32 packed(color c) {
    return static_cast<Uint32>(channel(c.a)) << 24 | static_cast<Uint32>(channel(c.r)) << 16 |
           static_cast<Uint32>(channel(c.g)) << 8 | channel(c.b);
  }

  // A disc of 2r x 2r pixels in colour c (ARGB, premultiplied by nothing): the four corners of
  // every rounded rectangle of that radius and colour. Only corners are prepared; the rest of a
  // rounded rectangle is plain fills, so a full-width panel costs no picture of its own.
  SDL_Texture* corner_disc(int radius, color c) {
    auto key = std::make_pair(radius, packed(c));
    if (auto it = discs.find(key); it != discs.end()) return it->second;
    // A panel fading in makes a disc for each of its alphas: past a few hundred (some kB each),
    // they are all made again as they are next drawn.
    if (discs.size() >= 256) {
      for (auto& [k, t] : discs) SDL_DestroyTexture(t);
      discs.clear();
    }
    const int size = 2 * radius;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    const float r = static_cast<float>(radius);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) - r;
        const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
        px[y * (s->pitch / 4) + x] = (static_cast<Uint32>(a * 255) << 24) | (packed(c) & 0xFFFFFF);
      }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    discs[key] = tex;
    return tex;
  }

  SDL_FRect to_pixels(const ref_rect& r) const {
    return {r.x0 * scale, (root_h - r.y1) * scale, r.w() * scale, r.h() * scale};
  }

  // A fill written straight into the target's pixels, two pixels at a time: an opaque one as
  // their colour, a translucent one blended two channels at a time with SDL's own arithmetic (each
  // channel d * (255 - a) / 255 + s * a / 255, rounded down), so the picture is the same to the
  // bit: SDL's loop, a channel and a division at a time, took most of a phone's frame for a
  // full-screen backdrop, and its plain fills a pixel at a time a fifth of a level's first frame.
  // False when SDL must do it (the target is no 32-bit surface).
  bool own_fill(const SDL_FRect& r, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca) {
    if (!own_blend || !target || !target->pixels) return false;
    const Uint32 format = target->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) return false;
    // As SDL's software renderer places a rectangle: each of its numbers cut to a whole one.
    const SDL_Rect rect{static_cast<int>(r.x), static_cast<int>(r.y),
                        std::max(static_cast<int>(r.w), 1), std::max(static_cast<int>(r.h), 1)};
    const SDL_Rect all = clip ? *clip : SDL_Rect{0, 0, target->w, target->h};
    SDL_Rect at;
    if (!SDL_IntersectRect(&rect, &all, &at)) return true;
    SDL_RenderFlush(renderer);  // what was asked before lies beneath
    using u64 = std::uint64_t;
    if (ca == 255) {
      const Uint32 colour = SDL_MapRGBA(target->format, cr, cg, cb, 255);
      const u64 two = static_cast<u64>(colour) << 32 | colour;
      for (int y = at.y; y < at.y + at.h; ++y) {
        auto* row = static_cast<Uint8*>(target->pixels) + y * target->pitch;
        int x = at.x;
        for (; x + 2 <= at.x + at.w; x += 2) std::memcpy(row + x * 4, &two, sizeof two);
        if (x < at.x + at.w) std::memcpy(row + x * 4, &colour, sizeof colour);
      }
      return true;
    }
    const unsigned a = ca, inva = 255 - a;
    auto mul = [](unsigned x, unsigned y) { return static_cast<Uint8>(x * y / 255); };
    const Uint32 src = SDL_MapRGBA(target->format, mul(cr, a), mul(cg, a), mul(cb, a), ca);
    // Four 16-bit lanes of a 64-bit word, each a channel of one of two pixels.
    constexpr u64 lanes = 0x00FF00FF00FF00FFull, ones = 0x0001000100010001ull;
    const u64 src2 = static_cast<u64>(src) << 32 | src;
    const u64 src_lo = src2 & lanes, src_hi = (src2 >> 8) & lanes;
    // x / 255 for each 16-bit lane of x (at most 255 * 255): (x + 1 + (x >> 8)) >> 8.
    auto div255 = [](u64 x) { return ((x + ones + ((x >> 8) & lanes)) >> 8) & lanes; };
    auto blend = [&](u64 p) {
      return (div255((p & lanes) * inva) + src_lo) | (div255(((p >> 8) & lanes) * inva) + src_hi)
                                                         << 8;
    };
    for (int y = at.y; y < at.y + at.h; ++y) {
      auto* row = static_cast<Uint8*>(target->pixels) + y * target->pitch;
      int x = at.x;
      for (; x + 2 <= at.x + at.w; x += 2) {
        u64 p;
        std::memcpy(&p, row + x * 4, sizeof p);
        p = blend(p);
        std::memcpy(row + x * 4, &p, sizeof p);
      }
      if (x < at.x + at.w) {
        Uint32 p;
        std::memcpy(&p, row + x * 4, sizeof p);
        p = static_cast<Uint32>(blend(p));
        std::memcpy(row + x * 4, &p, sizeof p);
      }
    }
    return true;
  }

  void plain_fill(const SDL_FRect& r, color c) {
    if (r.w <= 0 || r.h <= 0) return;
    if (own_fill(r, channel(c.r), channel(c.g), channel(c.b), channel(c.a))) return;
    SDL_SetRenderDrawColor(renderer, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    // An opaque fill is a plain copy: blending every pixel of a full-width band with what lies
    // beneath costs three quarters of a redraw for nothing.
    const bool opaque = c.a >= 1.0f;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer, &r);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }

  void fill(const SDL_FRect& r, color c, float radius_px) {
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    if (radius_px >= 1) {
      const int w = static_cast<int>(std::lround(r.w)), h = static_cast<int>(std::lround(r.h));
      const int rad = std::min(static_cast<int>(radius_px), std::min(w, h) / 2);
      SDL_Texture* disc = rad >= 1 ? corner_disc(rad, c) : nullptr;
      if (disc) {
        const float x = std::round(r.x), y = std::round(r.y), fw = static_cast<float>(w),
                    fh = static_cast<float>(h), fr = static_cast<float>(rad);
        // The corners, each a quarter of the disc, then three bands between them.
        const SDL_Rect quarter[4] = {
            {0, 0, rad, rad}, {rad, 0, rad, rad}, {0, rad, rad, rad}, {rad, rad, rad, rad}};
        const SDL_FRect corner[4] = {{x, y, fr, fr},
                                     {x + fw - fr, y, fr, fr},
                                     {x, y + fh - fr, fr, fr},
                                     {x + fw - fr, y + fh - fr, fr, fr}};
        for (int i = 0; i < 4; ++i) SDL_RenderCopyF(renderer, disc, &quarter[i], &corner[i]);
        plain_fill({x + fr, y, fw - 2 * fr, fr}, c);
        plain_fill({x, y + fr, fw, fh - 2 * fr}, c);
        plain_fill({x + fr, y + fh - fr, fw - 2 * fr, fr}, c);
        return;
      }
    }
    plain_fill(r, c);
  }

  // The caches hold what was drawn recently, up to a budget of bytes each: when a new entry would
  // pass it, the entries used longest ago go first (never one drawn in this frame).
  template <class Cache>
  static void trim(Cache& cache, std::size_t& bytes, std::size_t budget, std::int64_t now) {
    while (bytes > budget) {
      auto oldest = cache.end();
      for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->second.used < now &&
            (oldest == cache.end() || it->second.used < oldest->second.used))
          oldest = it;
      if (oldest == cache.end()) return;
      bytes -= oldest->second.bytes;
      SDL_DestroyTexture(oldest->second.tex);
      cache.erase(oldest);
    }
  }

  // The sprite scaled to its place and tinted, from the cache or made into it (`made`), and
  // where it goes (`at`); null while its picture has not come.
  cached_sprite* prepared(const sprite& sp, SDL_FRect dst, color tint, bool preserve_aspect,
                          SDL_FRect& at, bool& made) {
    made = false;
    const auto& source = sp.source();
    if (!source || source->width() == 0) return nullptr;
    const auto sr = sp.rect();
    if (preserve_aspect && sr.w > 0 && sr.h > 0) {
      const float k = std::min(dst.w / sr.w, dst.h / sr.h);
      const float w = sr.w * k, h = sr.h * k;
      dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
    }
    const int w = std::max(1, static_cast<int>(std::lround(dst.w))),
              h = std::max(1, static_cast<int>(std::lround(dst.h)));
    const SDL_Rect src{static_cast<int>(sr.x), static_cast<int>(sr.y), static_cast<int>(sr.w),
                       static_cast<int>(sr.h)};
    auto key = std::make_tuple(source.get(), src.x, src.y, src.w, src.h, w, h, packed(tint));
    auto it = sprites.find(key);
    if (it != sprites.end() && it->second.source.lock() != source) {
      SDL_DestroyTexture(it->second.tex);
      sprite_bytes -= it->second.bytes;
      sprites.erase(it);
      it = sprites.end();
    }
    if (it == sprites.end()) {
      SDL_Texture* tex = scaled_sprite(*source, src, w, h, tint);
      if (!tex) return nullptr;
      const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
      sprite_bytes += bytes;
      trim(sprites, sprite_bytes, kSpriteBudget, frame);
      it = sprites.emplace(key, cached_sprite{tex, frame, source, bytes}).first;
      made = true;
    }
    it->second.used = frame;
    at = {std::round(dst.x), std::round(dst.y), static_cast<float>(w), static_cast<float>(h)};
    return &it->second;
  }

  void draw_sprite(const sprite& sp, SDL_FRect dst, color tint, bool preserve_aspect) {
    SDL_FRect at{};
    bool made = false;
    if (auto* s = prepared(sp, dst, tint, preserve_aspect, at, made))
      SDL_RenderCopyF(renderer, s->tex, nullptr, &at);
  }

  // The colour a shown image's sprite is tinted with: a button that cannot be pressed is dimmed.
  static color tint_of(const game_object& o, const image& img) {
    color c = img.color;
    if (const auto* btn = o.get_component<button>(); btn && !btn->interactable) {
      c.r *= button::disabled_picture_dim;
      c.g *= button::disabled_picture_dim;
      c.b *= button::disabled_picture_dim;
    }
    return c;
  }

  // In a frame that draws nothing: the sprite an image is to show next (its `upcoming`), scaled
  // for its place ahead, so that the frame that shows it only copies it. One a frame.
  void prepare_upcoming() {
    for (auto& p : shown) {
      const auto* img = p.object->get_component<image>();
      if (!img || !img->enabled() || !img->upcoming) continue;
      SDL_FRect at{};
      bool made = false;
      prepared(*img->upcoming, to_pixels(p.rect), tint_of(*p.object, *img), img->preserve_aspect,
               at, made);
      if (made) return;
    }
  }

  // The region `src` of the texture, smoothly scaled to w x h and multiplied by the tint. The
  // picture's pixels are stretched as they are, straight into the new texture's own memory, then
  // put in the texture's channel order, tinted and checked for transparency in one pass: no
  // converted copy of the picture, no scaled copy beside the texture.
  SDL_Texture* scaled_sprite(const texture& t, const SDL_Rect& src, int w, int h, color tint) {
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!tex) return nullptr;
    SDL_Surface* whole =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(t.pixels().data()), t.width(),
                                           t.height(), 32, t.width() * 4, SDL_PIXELFORMAT_ABGR8888);
    void* pixels = nullptr;
    int pitch = 0;
    bool scaled = false, opaque = true;
    if (whole && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
      // The texture's memory seen in the picture's own channel order, for the stretch.
      if (SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch,
                                                                SDL_PIXELFORMAT_ABGR8888)) {
        SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
        SDL_Rect from = src;
        SDL_Rect to{0, 0, w, h};
        if (SDL_SoftStretchLinear(whole, &from, out, &to) != 0)
          SDL_BlitScaled(whole, &from, out, &to);
        SDL_FreeSurface(out);
        scaled = true;
      }
      if (scaled) {
        const bool tinted = tint.r < 1 || tint.g < 1 || tint.b < 1 || tint.a < 1;
        const Uint32 mr = channel(tint.r), mg = channel(tint.g), mb = channel(tint.b),
                     ma = channel(tint.a);
        for (int y = 0; y < h; ++y) {
          auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
          for (int x = 0; x < w; ++x) {
            const Uint32 p = row[x];
            Uint32 a = p >> 24, b = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, r = p & 0xFF;
            if (tinted) {
              a = a * ma / 255;
              r = r * mr / 255;
              g = g * mg / 255;
              b = b * mb / 255;
            }
            opaque = opaque && a == 0xFF;
            row[x] = a << 24 | r << 16 | g << 8 | b;
          }
        }
      }
      SDL_UnlockTexture(tex);
    }
    if (whole) SDL_FreeSurface(whole);
    if (!scaled) {
      SDL_DestroyTexture(tex);
      return nullptr;
    }
    // A picture without transparent pixels is copied rather than blended: much cheaper.
    SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return tex;
  }

  // The text as a white texture, wrapped to `wrap` pixels and aligned line by line.
  cached_text* text_texture(const std::string& text, int px, int face, int wrap, int align,
                            color c) {
    auto key = std::make_tuple(text, px, face, wrap, align, packed(c));
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.used = frame;
      return &it->second;
    }
    TTF_Font* f = font(face, px);
    if (!f || text.empty()) return nullptr;
    TTF_SetFontWrappedAlign(f, align);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
        f, text.c_str(), SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)},
        static_cast<Uint32>(std::max(wrap, 1)));
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, s);
    const std::size_t bytes = static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4;
    cached_text made{tex, s->w, s->h, frame, bytes};
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    text_bytes += bytes;
    trim(texts, text_bytes, kTextBudget, frame);
    return &(texts[key] = made);
  }

  static int wrap_align(text_align a) {
    switch (a) {
      case text_align::top_left:
      case text_align::left:
      case text_align::bottom_left:
        return TTF_WRAPPED_ALIGN_LEFT;
      case text_align::top_right:
      case text_align::right:
      case text_align::bottom_right:
        return TTF_WRAPPED_ALIGN_RIGHT;
      default:
        return TTF_WRAPPED_ALIGN_CENTER;
    }
  }
  static float horizontal(text_align a) {
    int h = wrap_align(a);
    return h == TTF_WRAPPED_ALIGN_LEFT ? 0.0f : h == TTF_WRAPPED_ALIGN_RIGHT ? 1.0f : 0.5f;
  }
  static float vertical(text_align a) {
    switch (a) {
      case text_align::top_left:
      case text_align::top:
      case text_align::top_right:
        return 0.0f;
      case text_align::bottom_left:
      case text_align::bottom:
      case text_align::bottom_right:
        return 1.0f;
      default:
        return 0.5f;
    }
  }

  static int face_of(const text_label& l) { return l.monospace ? 2 : l.bold ? 1 : 0; }

  // The size in pixels that a text of font size `size` asks for on this screen.
  float wanted_px(float size) const {
    return std::max(6.0f, std::round(size * app.world().text_scale() * scale));
  }

  // `face`: 0 regular, 1 bold, 2 monospace. Returns how the text fitted (no object yet).
  frame_renderer::text_fit draw_text(const std::string& text, const SDL_FRect& r, float size,
                                     int face, text_align align, color c) {
    frame_renderer::text_fit fit;
    if (text.empty() || r.w < 2 || r.h < 2) return fit;
    // Shrink until the whole text fits its rectangle: nothing is ever cut off. Small steps, so
    // that a text that does not quite fit keeps nearly its size.
    fit.wanted_px = wanted_px(size);
    int px = static_cast<int>(fit.wanted_px);
    cached_text* t = nullptr;
    for (int tries = 0; tries < 48; ++tries) {
      t = text_texture(text, px, face, static_cast<int>(r.w), wrap_align(align), c);
      if (!t || (t->h <= r.h && t->w <= r.w + 1) || px <= 8) break;
      px = std::max(8, std::min(px - 1, static_cast<int>(static_cast<float>(px) * 0.95f)));
    }
    if (!t) return fit;
    SDL_FRect dst{std::round(r.x + (r.w - static_cast<float>(t->w)) * horizontal(align)),
                  std::round(r.y + (r.h - static_cast<float>(t->h)) * vertical(align)),
                  static_cast<float>(t->w), static_cast<float>(t->h)};
    SDL_RenderCopyF(renderer, t->tex, nullptr, &dst);
    fit.drawn_px = static_cast<float>(px);
    fit.x = dst.x;
    fit.y = dst.y;
    fit.w = dst.w;
    fit.h = dst.h;
    fit.box_x = r.x;
    fit.box_y = r.y;
    fit.box_w = r.w;
    fit.box_h = r.h;
    return fit;
  }

  // The part of an object's text that is drawn: all of it within the bound, else its first
  // characters, said once for the object. Wrapping copies a text onto the stack and measures it
  // again for each size tried: 50 MB overflowed the stack, 100,000 characters took minutes.
  const std::string& drawable(const std::string& text, const game_object& o, std::string& cut) {
    constexpr std::size_t bound = frame_renderer::max_drawn_characters;
    if (text.size() <= bound) return text;
    std::size_t characters = 0, at = 0;
    for (; at < text.size(); ++at)
      if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && characters++ == bound) break;
    if (at == text.size()) return text;
    app.log().error_once("long text " + std::to_string(o.id()),
                         "the text of " + o.name() + " holds " + std::to_string(text.size()) +
                             " bytes, past the " + std::to_string(bound) +
                             " characters a text may have; only its beginning is drawn");
    cut.assign(text, 0, at);
    return cut;
  }

  void record(const frame_renderer::text_fit& fit, game_object& o) {
    if (fit.drawn_px <= 0) return;
    fits.push_back(fit);
    fits.back().object = &o;
    if (auto* l = o.get_component<text_label>()) fits.back().sized_by_box = l->sized_by_box;
  }

  // Rich text: lines of plain runs and sprite tags; a tag is drawn as its sprite, one line high.
  // The width of one line of rich text: its plain runs, and a tag as a square one line high.
  static float rich_width(TTF_Font* f, const std::string& line, float line_h) {
    float w = 0;
    for (auto& run : rich_text_label::runs(line)) {
      if (run.sprite >= 0) {
        w += line_h;
      } else {
        int tw = 0, th = 0;
        TTF_SizeUTF8(f, run.text.c_str(), &tw, &th);
        w += static_cast<float>(tw);
      }
    }
    return w;
  }

  // The lines of a rich text: its own line breaks, and for a wrapping label breaks at spaces where
  // a line would run past `width`.
  static std::vector<std::string> rich_lines(TTF_Font* f, const std::string& text, bool wrap,
                                             float width, float line_h) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t p; (p = text.find('\n', start)) != std::string::npos; start = p + 1)
      lines.push_back(text.substr(start, p - start));
    lines.push_back(text.substr(start));
    if (!wrap) return lines;
    std::vector<std::string> out;
    for (auto& line : lines) {
      std::string current;
      std::size_t from = 0;
      while (from <= line.size()) {
        std::size_t space = line.find(' ', from);
        if (space == std::string::npos) space = line.size();
        const std::string word = line.substr(from, space - from);
        const std::string longer = current.empty() ? word : current + " " + word;
        if (!current.empty() && rich_width(f, longer, line_h) > width) {
          out.push_back(current);
          current = word;
        } else {
          current = longer;
        }
        from = space + 1;
      }
      out.push_back(current);
    }
    return out;
  }

  frame_renderer::text_fit draw_rich(const rich_text_label& l, const std::string& text,
                                     const SDL_FRect& r) {
    frame_renderer::text_fit fit;
    fit.wanted_px = wanted_px(l.font_size);
    int px = static_cast<int>(fit.wanted_px);
    // A table of columns keeps its rows whole.
    const bool wrap = l.wrap && !l.sized_by_box;
    for (int tries = 0; tries < 48; ++tries) {
      TTF_Font* f = font(face_of(l), px);
      if (!f) return fit;
      const float line_h = static_cast<float>(TTF_FontLineSkip(f));
      const auto lines = rich_lines(f, text, wrap, r.w, line_h);
      float widest = 0;
      for (auto& line : lines) widest = std::max(widest, rich_width(f, line, line_h));
      const float total = line_h * static_cast<float>(lines.size());
      if ((total > r.h || widest > r.w) && px > 8) {
        px = std::max(8, std::min(px - 1, static_cast<int>(static_cast<float>(px) * 0.95f)));
        continue;
      }
      // At the smallest size a text may still not fit (forty rows in a small window): it is cut
      // at its box rather than drawn over what lies below it.
      const bool cut = total > r.h || widest > r.w;
      if (cut) {
        const SDL_Rect box{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                           static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
        SDL_Rect within = box;
        if (frame_clip && !SDL_IntersectRect(&box, &*frame_clip, &within)) within = {0, 0, 0, 0};
        set_clip(within);
      }
      float y = r.y + (r.h - total) * vertical(l.align);
      fit.drawn_px = static_cast<float>(px);
      fit.x = r.x + (r.w - widest) * horizontal(l.align);
      fit.y = y;
      fit.w = widest;
      fit.h = total;
      fit.box_x = r.x;
      fit.box_y = r.y;
      fit.box_w = r.w;
      fit.box_h = r.h;
      for (std::size_t n = 0; n < lines.size(); ++n) {
        if (static_cast<int>(n) == l.highlight_line)
          fill({r.x, y, r.w, line_h}, l.highlight_color, line_h * 0.2f);
        auto runs = rich_text_label::runs(lines[n]);
        float w = 0;
        std::vector<float> widths;
        for (auto& run : runs) {
          int tw = 0, th = 0;
          if (run.sprite < 0) TTF_SizeUTF8(f, run.text.c_str(), &tw, &th);
          widths.push_back(run.sprite >= 0 ? line_h : static_cast<float>(tw));
          w += widths.back();
        }
        float x = r.x + (r.w - w) * horizontal(l.align);
        for (std::size_t i = 0; i < runs.size(); ++i) {
          if (runs[i].sprite >= 0) {
            if (runs[i].sprite < static_cast<int>(l.sprite_set.size()) &&
                l.sprite_set[runs[i].sprite])
              draw_sprite(*l.sprite_set[runs[i].sprite], {x, y, line_h, line_h}, color::white(),
                          true);
          } else if (auto* t = text_texture(runs[i].text, px, face_of(l), 100000,
                                            TTF_WRAPPED_ALIGN_LEFT, l.color)) {
            SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t->w),
                          static_cast<float>(t->h)};
            SDL_RenderCopyF(renderer, t->tex, nullptr, &dst);
          }
          x += widths[i];
        }
        y += line_h;
      }
      if (cut) set_clip(frame_clip);
      return fit;
    }
    return fit;
  }

  // A table: rows of cells in blocks side by side, at the largest size (and the fewest blocks) at
  // which every row fits its block.
  frame_renderer::text_fit draw_table(const table_label& t, const SDL_FRect& r) {
    frame_renderer::text_fit fit;
    const std::size_t n = t.rows.size(), cols = t.columns.size();
    if (n == 0 || cols == 0 || r.w < 2 || r.h < 2) return fit;
    fit.wanted_px = wanted_px(t.font_size);
    struct layout {
      int px = 0, blocks = 1;
      std::vector<float> widths;
    } best;
    auto measure = [&](int px, std::vector<float>& widths) {
      TTF_Font* f = font(0, px);
      widths.assign(cols, 0);
      if (!f) return;
      for (auto& row : t.rows)
        for (std::size_t c = 0; c < cols && c < row.size(); ++c) {
          int tw = 0, th = 0;
          TTF_SizeUTF8(f, row[c].c_str(), &tw, &th);
          widths[c] = std::max(widths[c], static_cast<float>(tw));
        }
    };
    for (int side = 1; side <= std::max(1, t.most_blocks); ++side) {
      const std::size_t per = (n + static_cast<std::size_t>(side) - 1) / side;
      if (side > 1 && per * static_cast<std::size_t>(side - 1) >= n) break;  // a block empty
      int px =
          std::min(static_cast<int>(fit.wanted_px),
                   static_cast<int>(r.h / (static_cast<float>(per) * table_label::row_height)));
      std::vector<float> widths;
      for (; px >= 8; px = std::min(px - 1, static_cast<int>(static_cast<float>(px) * 0.95f))) {
        measure(px, widths);
        const float em = static_cast<float>(px);
        const float block_w = (r.w - em * 1.5f * static_cast<float>(side - 1)) / side;
        float need = em;  // the band's room either side of its text
        for (float w : widths) need += w;
        need += em * 0.8f * static_cast<float>(cols - 1);
        if (need <= block_w) break;
      }
      if (px < 8) {  // the smallest size, fitting or not (the rows are cut at the box)
        px = 8;
        measure(px, widths);
      }
      if (px > best.px) best = {px, side, widths};
    }
    if (best.px <= 0) return fit;
    const float em = static_cast<float>(best.px);
    const std::size_t per = (n + static_cast<std::size_t>(best.blocks) - 1) / best.blocks;
    const float row_h = em * table_label::row_height;
    const float block_w =
        (r.w - em * 1.5f * static_cast<float>(best.blocks - 1)) / static_cast<float>(best.blocks);
    // The stretching column takes what the others leave.
    std::vector<float> widths = best.widths;
    float fixed = em + em * 0.8f * static_cast<float>(cols - 1);
    std::size_t stretch = cols;
    for (std::size_t c = 0; c < cols; ++c)
      if (t.columns[c].stretch && stretch == cols)
        stretch = c;
      else
        fixed += widths[c];
    if (stretch < cols) widths[stretch] = std::max(widths[stretch], block_w - fixed);
    const SDL_Rect box{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                       static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
    const bool cut = static_cast<float>(per) * row_h > r.h + 1;  // at the smallest size
    if (cut) {
      // Within the part of the picture this frame draws, too.
      SDL_Rect within = box;
      if (frame_clip && !SDL_IntersectRect(&box, &*frame_clip, &within)) within = {0, 0, 0, 0};
      set_clip(within);
    }
    float right = r.x, bottom = r.y;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t block = i / per, line = i % per;
      const float bx = r.x + static_cast<float>(block) * (block_w + em * 1.5f);
      const float y = r.y + static_cast<float>(line) * row_h;
      if (static_cast<int>(i) == t.highlight_row)
        fill({bx, y, block_w, row_h}, t.highlight_color, row_h * 0.3f);
      float x = bx + em * 0.5f;
      for (std::size_t c = 0; c < cols; ++c) {
        static const std::string none;
        const std::string& cell = c < t.rows[i].size() ? t.rows[i][c] : none;
        if (!cell.empty())
          if (auto* tex = text_texture(cell, best.px, 0, 100000, TTF_WRAPPED_ALIGN_LEFT, t.color)) {
            const float tw = static_cast<float>(tex->w);
            SDL_FRect dst{std::round(x + (widths[c] - tw) * horizontal(t.columns[c].align)),
                          std::round(y + (row_h - static_cast<float>(tex->h)) / 2), tw,
                          static_cast<float>(tex->h)};
            SDL_RenderCopyF(renderer, tex->tex, nullptr, &dst);
            right = std::max(right, dst.x + dst.w);
          }
        x += widths[c] + em * 0.8f;
      }
      bottom = std::max(bottom, y + row_h);
    }
    if (cut) set_clip(frame_clip);
    fit.drawn_px = em;
    fit.x = r.x;
    fit.y = r.y;
    fit.w = std::min(r.w, std::max(right, r.x + block_w) - r.x);
    fit.h = std::min(r.h, bottom - r.y);
    fit.box_x = r.x;
    fit.box_y = r.y;
    fit.box_w = r.w;
    fit.box_h = r.h;
    return fit;
  }

  void draw_object(const placed_object& p) {
    game_object& o = *p.object;
    const SDL_FRect r = to_pixels(p.rect);
    const auto* btn = o.get_component<button>();
    if (auto* img = o.get_component<image>(); img && img->enabled()) {
      if (img->sprite) {
        draw_sprite(*img->sprite, r, tint_of(o, *img), img->preserve_aspect);
      } else {
        color c = img->color;
        if (btn && !btn->interactable)
          c = {button::disabled_color.r, button::disabled_color.g, button::disabled_color.b, c.a};
        fill(r, c, img->corner_radius * scale);
      }
    }
    if (auto* field = o.get_component<input_field>()) {
      const bool empty = field->text.empty();
      std::string cut;
      std::string visible = drawable(empty ? field->placeholder : field->text, o, cut);
      if (field->focused && (frame / 30) % 2 == 0) visible += "|";
      const SDL_FRect inner{r.x + 16 * scale, r.y, r.w - 32 * scale, r.h};
      record(draw_text(visible, inner, 40, 0, text_align::left,
                       empty ? color{0.36f, 0.37f, 0.42f, 1} : color::black()),
             o);
    }
    if (auto* t = o.get_component<toggle>()) {
      // The box stands at the left end of a row (its words lie on the rest) and in the middle of a
      // square.
      const float side = std::min(r.w, r.h) * 0.8f;
      const SDL_FRect box{r.x + (std::min(r.w, r.h) - side) / 2, r.y + (r.h - side) / 2, side,
                          side};
      // Off, an empty box in a dark rim; on, a green box with a white tick: the state reads at a
      // glance, where a dark square with a smaller one in it did not.
      const color rim{0.2f, 0.25f, 0.35f, 1};
      if (t->is_on) {
        fill(box, {0.1f, 0.5f, 0.3f, 1}, side * 0.2f);
        draw_text("✓", box, side / std::max(scale, 0.01f) * 0.8f, 1, text_align::center,
                  color::white());
      } else {
        fill(box, rim, side * 0.2f);
        const float rim_w = std::max(2.0f, side * 0.1f);
        fill({box.x + rim_w, box.y + rim_w, side - 2 * rim_w, side - 2 * rim_w}, color::white(),
             side * 0.12f);
      }
    }
    if (auto* d = o.get_component<dropdown>()) {
      const std::string current =
          d->options.empty() ? "" : d->options[static_cast<std::size_t>(d->value())];
      record(draw_text(current + "   ▾", {r.x + 16 * scale, r.y, r.w - 32 * scale, r.h}, 42, 1,
                       text_align::center, {0.09f, 0.16f, 0.33f, 1}),
             o);
      if (d->expanded) open_dropdowns.push_back({d, r});
    }
    if (auto* table = o.get_component<table_label>();
        table && table->enabled() && !table->rows.empty()) {
      const auto fit = draw_table(*table, r);
      record(fit, o);
      if (fit.drawn_px > 0) fits.back().sized_by_box = true;  // as large as its box allows
    } else if (auto* rich = o.get_component<rich_text_label>(); rich && rich->enabled()) {
      std::string cut;
      record(draw_rich(*rich, drawable(rich->text, o, cut), r), o);
    } else if (auto* l = o.get_component<text_label>();
               l && l->enabled() && !o.get_component<input_field>()) {
      std::string cut;
      record(draw_text(drawable(l->text, o, cut), r, l->font_size, face_of(*l), l->align, l->color),
             o);
    }
  }

  // A frame `width` wide whose inner edge lies `out` outside r.
  void outline(const SDL_FRect& r, float out, float width, color c) {
    const float d = out + width;
    const SDL_FRect o{r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d};
    plain_fill({o.x, o.y, o.w, width}, c);
    plain_fill({o.x, o.y + o.h - width, o.w, width}, c);
    plain_fill({o.x, o.y + width, width, o.h - 2 * width}, c);
    plain_fill({o.x + o.w - width, o.y + width, width, o.h - 2 * width}, c);
  }

  void draw_focus_ring() {
    if (!ring_id) return;
    bool found = false;
    SDL_FRect r{};
    if (ring_entry >= 0)
      for (auto& e : dropdown_entries)
        if (e.object->id() == ring_id && e.index == ring_entry) {
          r = e.rect;
          found = true;
        }
    for (std::size_t i = 0; !found && i < shown.size(); ++i)
      if (shown[i].object->id() == ring_id) {
        r = to_pixels(shown[i].rect);
        found = true;
      }
    if (!found) return;
    const float band = std::max(2.0f, ui_focus::ring_band * scale);
    const float gap = std::max(1.0f, ui_focus::ring_gap * scale);
    outline(r, gap, band, ui_focus::ring_inner);
    outline(r, gap + band, band, ui_focus::ring_outer);
  }

  void draw_open_dropdowns() {
    for (auto& [d, r] : open_dropdowns) {
      const float row = r.h;
      // The list opens below its control; when it does not fit there it opens whole above it, and
      // when neither fits it sits as low as the screen allows, over its control. Its entries stay
      // one block in their order.
      const float total = row * static_cast<float>(d->options.size());
      const float screen_h = static_cast<float>(target->h);
      float top = r.y + r.h;
      if (top + total > screen_h)
        top = r.y - total >= 0 ? r.y - total : std::max(0.0f, screen_h - total);
      for (std::size_t i = 0; i < d->options.size(); ++i) {
        SDL_FRect e{r.x, top + static_cast<float>(i) * row, r.w, row};
        const bool chosen = static_cast<int>(i) == d->value();
        fill(e, chosen ? color{0.86f, 0.92f, 1, 1} : color::white(), 0);
        SDL_SetRenderDrawColor(renderer, 200, 205, 215, 255);
        SDL_RenderDrawLineF(renderer, e.x, e.y + e.h - 1, e.x + e.w, e.y + e.h - 1);
        record(draw_text(d->options[i], e, 42, chosen ? 1 : 0, text_align::center,
                         {0.09f, 0.16f, 0.33f, 1}),
               d->object());
        dropdown_entries.push_back({e, &d->object(), static_cast<int>(i)});
      }
    }
  }

  static void mix(std::size_t& h, std::size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  }
  static std::size_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  }
  static void mix_color(std::size_t& h, const color& c) {
    for (float f : {c.r, c.g, c.b, c.a}) mix(h, bits(f));
  }

  // Everything that decides how the screen looks. When it has not changed since the last frame,
  // the picture on the target still stands and nothing is drawn.
  void sign(std::size_t& h, const placed_object& p) const {
    const game_object& o = *p.object;
    const ref_rect& r = p.rect;
    mix(h, o.id());
    for (float f : {r.x0, r.y0, r.x1, r.y1}) mix(h, bits(f));
    if (auto* img = o.get_component<image>()) {
      mix(h, img->enabled());
      mix_color(h, img->color);
      mix(h, reinterpret_cast<std::uintptr_t>(img->sprite.get()));
      // A picture that came after its sprite was made changes the look too.
      if (img->sprite) mix(h, reinterpret_cast<std::uintptr_t>(img->sprite->source().get()));
    }
    if (auto* l = o.get_component<text_label>()) {
      mix(h, l->enabled());
      mix(h, std::hash<std::string>{}(l->text));
      mix_color(h, l->color);
      mix(h, bits(l->font_size));
    }
    if (auto* rich = o.get_component<rich_text_label>()) {
      mix(h, static_cast<std::size_t>(rich->highlight_line + 1));
      mix_color(h, rich->highlight_color);
    }
    if (auto* t = o.get_component<table_label>()) {
      mix(h, t->enabled());
      for (auto& row : t->rows)
        for (auto& cell : row) mix(h, std::hash<std::string>{}(cell));
      mix(h, t->rows.size());
      mix(h, static_cast<std::size_t>(t->highlight_row + 1));
      mix_color(h, t->color);
      mix_color(h, t->highlight_color);
      mix(h, bits(t->font_size));
      mix(h, static_cast<std::size_t>(t->most_blocks));
      for (auto& c : t->columns) mix(h, static_cast<std::size_t>(c.align) * 2 + c.stretch);
    }
    if (auto* b = o.get_component<button>()) mix(h, b->interactable);
    if (auto* f = o.get_component<input_field>()) {
      mix(h, std::hash<std::string>{}(f->text));
      mix(h, f->focused ? 1 + static_cast<std::size_t>((frame / 30) % 2) : 0);
    }
    if (auto* t = o.get_component<toggle>()) mix(h, t->is_on);
    if (auto* d = o.get_component<dropdown>()) {
      mix(h, static_cast<std::size_t>(d->value()));
      mix(h, d->expanded);
    }
  }

  std::size_t signature(const std::vector<placed_object>& list, float sw, float sh) const {
    std::size_t h = 0;
    mix(h, bits(sw));
    mix(h, bits(sh));
    mix(h, reinterpret_cast<std::uintptr_t>(app.world().active_scene()));
    mix(h, bits(app.world().text_scale()));
    for (auto& p : list) sign(h, p);
    auto& fader = app.fader();
    if (!cover_by_caller) mix(h, bits(fader.running() ? fader.cover_alpha() : -1.0f));
    mix(h, ring_id);
    mix(h, static_cast<std::size_t>(ring_entry + 1));
    return h;
  }

  // Where the frame about to be drawn differs from the one before: the places of the items that
  // are not in both (a control whose look changed is in each with another look), or all of it.
  void note_changes(float sw, float sh, bool comparable) {
    std::vector<drawn_item> items;
    items.reserve(shown.size());
    for (auto& p : shown) {
      std::size_t look = 0;
      sign(look, p);
      const SDL_FRect r = to_pixels(p.rect);
      // A pixel of margin each side for the rounding of fractional places.
      const int x0 = static_cast<int>(std::floor(r.x)) - 1,
                y0 = static_cast<int>(std::floor(r.y)) - 1;
      const int x1 = static_cast<int>(std::ceil(r.x + r.w)) + 1,
                y1 = static_cast<int>(std::ceil(r.y + r.h)) + 1;
      items.push_back({look, SDL_Rect{x0, y0, x1 - x0, y1 - y0}});
    }
    std::size_t whole = 0;
    mix(whole, bits(sw));
    mix(whole, bits(sh));
    mix(whole, reinterpret_cast<std::uintptr_t>(app.world().active_scene()));
    mix(whole, bits(app.world().text_scale()));
    const bool covering = app.fader().running() && !cover_by_caller;
    // An open list is drawn outside its control's place.
    const bool list_open = std::any_of(shown.begin(), shown.end(), [](const placed_object& p) {
      const auto* d = p.object ? p.object->get_component<dropdown>() : nullptr;
      return d && d->expanded;
    });
    mix(whole, covering ? 1 : 0);
    mix(whole, list_open ? 1 : 0);
    // The ring moves seldom; where it was and is, the whole picture is drawn again.
    mix(whole, ring_id);
    mix(whole, static_cast<std::size_t>(ring_entry + 1));
    const int w = static_cast<int>(sw), h = static_cast<int>(sh);
    changed = {0, 0, w, h};
    // A fade or an open list covers more than the places of its controls.
    if (comparable && last_items_valid && whole == last_whole && !covering && !list_open) {
      auto now = items, before = last_items;
      std::sort(now.begin(), now.end());
      std::sort(before.begin(), before.end());
      std::vector<drawn_item> differ;
      std::set_symmetric_difference(now.begin(), now.end(), before.begin(), before.end(),
                                    std::back_inserter(differ));
      // With nothing differing, the same controls came in another order, and where they overlap
      // that shows: then all of it.
      if (!differ.empty()) {
        int x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (const auto& d : differ) {
          x0 = std::min(x0, d.at.x);
          y0 = std::min(y0, d.at.y);
          x1 = std::max(x1, d.at.x + d.at.w);
          y1 = std::max(y1, d.at.y + d.at.h);
        }
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, w);
        y1 = std::min(y1, h);
        changed = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
      }
    }
    last_items = std::move(items);
    last_whole = whole;
    last_items_valid = true;
  }

  // Whether the first picture drawn is a plain opaque fill over all of `area` (a scene's
  // background), which the renderer's own fills draw (own_fill).
  bool backed(const SDL_Rect& area) const {
    if (!own_blend || !target || !target->pixels) return false;
    const Uint32 format = target->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) return false;
    for (auto& p : shown) {
      const auto* img = p.object->get_component<image>();
      if (!img || !img->enabled()) continue;
      if (img->sprite || channel(img->color.a) != 255 || img->corner_radius * scale >= 1 ||
          p.object->get_component<button>())
        return false;
      const SDL_FRect r = to_pixels(p.rect);
      // As own_fill places it.
      const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
      const int w = std::max(static_cast<int>(r.w), 1), h = std::max(static_cast<int>(r.h), 1);
      return x <= area.x && y <= area.y && x + w >= area.x + area.w && y + h >= area.y + area.h;
    }
    return false;
  }

  bool draw_all() {
    ++frame;
    auto& w = app.world();
    const float sw = static_cast<float>(target->w), sh = static_cast<float>(target->h);
    const vec2 root = ui_layout::root_size(w, sw, sh);
    auto list = ui_layout::draw_list(w, root);
    const auto& focus = app.focus();
    const game_object* ringed = focus.ring_shown() ? focus.focused_in(list) : nullptr;
    ring_id = ringed ? ringed->id() : 0;
    ring_entry = ringed ? focus.focused_entry() : -1;
    const std::size_t now = signature(list, sw, sh);
    shown = std::move(list);
    if (have_signature && now == last_signature) {
      prepare_upcoming();
      return false;
    }
    const bool comparable = have_signature;
    last_signature = now;
    have_signature = true;
    ++drawn;
    dropdown_entries.clear();
    open_dropdowns.clear();
    fits.clear();
    root_w = root.x;
    root_h = root.y;
    scale = sw / root_w;
    // Only the part that changed is drawn again; the rest of the picture stands from the frame
    // before (a clock's tick draws the clock, not the screen).
    note_changes(sw, sh, comparable);
    const bool part = partial_draw && !(changed.x == 0 && changed.y == 0 &&
                                        changed.w == target->w && changed.h == target->h);
    frame_clip.reset();
    if (part) frame_clip = changed;
    set_clip(frame_clip);
    SDL_SetRenderDrawColor(renderer, 20, 28, 48, 255);
    if (backed(part ? changed : SDL_Rect{0, 0, target->w, target->h})) {
      // The screen's own background is drawn over all of it first: clearing it too would fill
      // every pixel twice.
    } else if (part) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(renderer, &changed);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    } else {
      SDL_RenderClear(renderer);
    }
    for (auto& p : shown) draw_object(p);
    draw_open_dropdowns();
    draw_focus_ring();
    auto& fader = app.fader();
    if (fader.running() && !cover_by_caller) {
      color c = fader.cover_color();
      c.a *= fader.cover_alpha();
      fill({0, 0, sw, sh}, c, 0);
    }
    frame_clip.reset();
    set_clip(std::nullopt);
    SDL_RenderPresent(renderer);
    return true;
  }
};

frame_renderer::frame_renderer(engine::app& a) : impl_(std::make_unique<impl>(a)) {}
frame_renderer::~frame_renderer() {
  auto* own = impl_->own_surface;
  impl_.reset();
  if (own) SDL_FreeSurface(own);
}

bool frame_renderer::render_into(void* sdl_surface) {
  impl_->use_target(static_cast<SDL_Surface*>(sdl_surface));
  return impl_->renderer && impl_->draw_all();
}

void frame_renderer::invalidate() {
  impl_->have_signature = false;
}

void frame_renderer::draw_only_what_changed(bool only) {
  impl_->partial_draw = only;
  impl_->have_signature = false;
}

void frame_renderer::blend_own_fills(bool own) {
  impl_->own_blend = own;
  impl_->have_signature = false;
}

void frame_renderer::leave_cover_to_caller(bool leave) {
  impl_->cover_by_caller = leave;
  impl_->have_signature = false;
}

frame_renderer::pixel_rect frame_renderer::changed_area() const {
  const auto& c = impl_->changed;
  return {c.x, c.y, c.w, c.h};
}

std::size_t frame_renderer::cached_bytes() const {
  return impl_->sprite_bytes + impl_->text_bytes;
}

const std::vector<frame_renderer::text_fit>& frame_renderer::text_fits() const {
  return impl_->fits;
}

std::int64_t frame_renderer::frames_drawn() const {
  return impl_->drawn;
}

void frame_renderer::draw_offscreen(int w, int h) {
  auto& s = impl_->own_surface;
  if (!s || s->w != w || s->h != h) {
    impl_->drop_target();
    if (s) SDL_FreeSurface(s);
    // The textures' own format, as a window surface has it: no conversion while drawing.
    s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  }
  if (s) render_into(s);
}

texture frame_renderer::render(int w, int h) {
  draw_offscreen(w, h);
  auto* s = impl_->own_surface;
  texture out(w, h, "screen");
  if (!s) return out;
  for (int y = 0; y < h; ++y) {
    const auto* from =
        reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    auto* to = out.row(y);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = from[x];  // ARGB to the texture's RGBA bytes; a screen is opaque
      to[x] = 0xFF000000u | (p & 0x0000FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
  }
  return out;
}

bool frame_renderer::save_png(int w, int h, const std::filesystem::path& file, std::string* error) {
  return png_codec::write_file(render(w, h), file, error);
}

game_object* frame_renderer::control_at(float x, float y) const {
  const auto& m = *impl_;
  if (!(m.scale > 0)) return nullptr;
  return ui_layout::control_at(m.shown, x / m.scale, m.root_h - y / m.scale);
}

game_object* frame_renderer::dropdown_entry_at(float x, float y, int& entry) const {
  for (auto& e : impl_->dropdown_entries)
    if (contains(e.rect, x, y)) {
      entry = e.index;
      return e.object;
    }
  return nullptr;
}

}  // namespace engine
