#include "engine/backends/web/browser_fetch.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/gfx/png_codec.h"

namespace {

engine::browser_fetch* g_fetch = nullptr;

// clang-format off
// Module.scGet(url): the file's bytes as a Blob, one fetch a file at a time however many ask.
// Module.scLater: how the background fill stands, for the page's tests and benchmark.
EM_JS(void, sc_fetch_setup, (), {
  const on_way = new Map();
  Module.scGet = url => {
    let p = on_way.get(url);
    if (!p) {
      p = fetch(url).then(r => {
        if (!r.ok) throw new Error("HTTP " + r.status);
        return r.blob();
      }).finally(() => on_way.delete(url));
      on_way.set(url, p);
    }
    return p;
  };
  Module.scLater = { filled: false, kept: 0, total: 0 };
  // A reason handed to C++ as a string it reads at once.
  Module.scWhy = (e, call) => {
    const text = String((e && e.message) || e);
    const size = lengthBytesUTF8(text) + 1;
    const p = _malloc(size);
    stringToUTF8(text, p, size);
    call(p);
    _free(p);
  };
});

EM_JS(void, sc_fetch_file, (int id, const char* url, const char* to), {
  const where = UTF8ToString(to);
  Module.scGet(UTF8ToString(url)).then(b => b.arrayBuffer()).then(bytes => {
    FS.mkdirTree(where.substring(0, where.lastIndexOf("/")));
    FS.writeFile(where, new Uint8Array(bytes));
    _sc_web_later_file(id, 1, 0);
  }).catch(e => Module.scWhy(e, why => _sc_web_later_file(id, 0, why)))
    .finally(() => _sc_web_wake());
});

// The browser decodes the picture (createImageBitmap works off the main thread); its pixels are
// read back once, straight into the game's memory.
EM_JS(void, sc_fetch_picture, (int id, const char* url), {
  Module.scGet(UTF8ToString(url)).then(b => createImageBitmap(b, {
    premultiplyAlpha: "none", colorSpaceConversion: "none"
  })).then(bitmap => {
    const w = bitmap.width, h = bitmap.height;
    const canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(w, h)
                                                           : document.createElement("canvas");
    canvas.width = w;
    canvas.height = h;
    const g = canvas.getContext("2d", { willReadFrequently: true });
    g.drawImage(bitmap, 0, 0);
    if (bitmap.close) bitmap.close();
    const rgba = g.getImageData(0, 0, w, h).data;
    const p = _malloc(rgba.length);
    if (!p) throw new Error("no memory for " + w + " x " + h + " pixels");
    HEAPU8.set(rgba, p);
    _sc_web_later_picture(id, p, w, h, 0);
  }).catch(e => Module.scWhy(e, why => _sc_web_later_picture(id, 0, 0, 0, why)))
    .finally(() => _sc_web_wake());
});

// Every later file fetched in turn once the page's worker keeps what passes through it (a page
// no worker serves has nothing to keep them in, and leaves them to be fetched as wanted).
EM_JS(void, sc_fetch_fill, (const char* list), {
  const urls = JSON.parse(UTF8ToString(list));
  Module.scLater.total = urls.length;
  const sw = navigator.serviceWorker;
  const kept = !sw || !location.protocol.startsWith("http") ? Promise.resolve(false)
    : new Promise(done => {
        if (sw.controller) return done(true);
        sw.addEventListener("controllerchange", () => done(true));
        setTimeout(() => done(!!sw.controller), 60000);
      });
  kept.then(async worker => {
    if (!worker) {
      console.log("no worker keeps the later files; each is fetched when it is wanted");
      return;
    }
    for (const url of urls) {
      for (let tries = 0;; ++tries) {
        try {
          await Module.scGet(url);
          break;
        } catch (e) {
          if (tries >= 2) {
            console.warn("the background fill stops at " + url + ": " + e);
            return;
          }
          await new Promise(done => setTimeout(done, 5000));
        }
      }
      Module.scLater.kept++;
    }
    Module.scLater.filled = true;
    console.log("every later file is kept for offline play (" + urls.length + ")");
  });
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void sc_web_later_file(int id, int ok, const char* why) {
  if (g_fetch && g_fetch->assets()) g_fetch->assets()->file_done(id, ok != 0, why ? why : "");
}

// Takes `pixels` (from malloc), RGBA rows from the top.
EMSCRIPTEN_KEEPALIVE void sc_web_later_picture(int id, unsigned char* pixels, int w, int h,
                                               const char* why) {
  std::optional<engine::texture> picture;
  std::string error = why ? why : "";
  if (pixels && w > 0 && h > 0 && static_cast<std::uint32_t>(w) <= engine::png_codec::max_side &&
      static_cast<std::uint32_t>(h) <= engine::png_codec::max_side &&
      static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) <=
          engine::png_codec::max_pixels) {
    picture.emplace(w, h);
    std::memcpy(picture->pixels().data(), pixels, static_cast<std::size_t>(w) * h * 4);
  } else if (pixels) {
    error = "a picture of " + std::to_string(w) + " x " + std::to_string(h) + " is too large";
  }
  std::free(pixels);
  if (g_fetch && g_fetch->assets()) g_fetch->assets()->picture_done(id, std::move(picture), error);
}

}  // extern "C"

namespace engine {

namespace {
std::string url_of(const std::string& relative) {
  return "assets/" + relative;
}
}  // namespace

browser_fetch::browser_fetch() {
  g_fetch = this;
  sc_fetch_setup();
}

browser_fetch::~browser_fetch() {
  if (g_fetch == this) g_fetch = nullptr;
}

void browser_fetch::fetch_file(int id, const std::string& relative,
                               const std::filesystem::path& to) {
  sc_fetch_file(id, url_of(relative).c_str(), to.c_str());
}

void browser_fetch::fetch_picture(int id, const std::string& relative) {
  sc_fetch_picture(id, url_of(relative).c_str());
}

void browser_fetch::fill(const std::vector<std::string>& relatives) {
  nlohmann::json urls = nlohmann::json::array();
  for (const auto& r : relatives) urls.push_back(url_of(r));
  sc_fetch_fill(urls.dump().c_str());
}

}  // namespace engine
