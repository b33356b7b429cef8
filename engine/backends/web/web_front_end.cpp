#include "engine/backends/web/web_front_end.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/control_input.h"
#include "engine/app/idle_pacer.h"
#include "engine/backends/sdl/frame_renderer.h"
#include "engine/backends/web/browser_device.h"
#include "engine/backends/web/browser_keys.h"
#include "engine/backends/web/page_reader.h"
#include "engine/backends/web/web_platform.h"
#include "engine/net/web_client.h"
#include "engine/platform/input_state.h"
#include "engine/scene/fade_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"

namespace {

// clang-format off
// The canvas's size in CSS pixels and the device's pixel ratio.
EM_JS(void, sc_canvas_css_size, (float* w, float* h, float* ratio), {
  const canvas = Module.canvas;
  const box = canvas.getBoundingClientRect();
  HEAPF32[w >> 2] = box.width || window.innerWidth;
  HEAPF32[h >> 2] = box.height || window.innerHeight;
  HEAPF32[ratio >> 2] = window.devicePixelRatio || 1;
});

// Copies RGBA pixels to the canvas, sized to them: the part (x, y, cw, ch) that changed, or all
// of them after a new size.
EM_JS(void, sc_canvas_show, (const unsigned char* pixels, int w, int h, int pitch, int x, int y,
                             int cw, int ch), {
  const canvas = Module.canvas;
  let all = false;
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
    Module.scContext = null;
    all = true;
  }
  if (!Module.scContext) Module.scContext = canvas.getContext("2d", { alpha: false });
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, pitch * h);
  if (all) Module.scContext.putImageData(new ImageData(bytes, w, h), 0, 0);
  else Module.scContext.putImageData(new ImageData(bytes, w, h), 0, 0, x, y, cw, ch);
  if (!Module.scFirstFrame) {
    Module.scFirstFrame = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
});

// Listens for taps, clicks and keys on the page. A touch acts when it is lifted and a mouse
// button when it is pressed: those are the events that let a page open a tab or a share sheet.
// The page may be zoomed: a pinch or a pan is the browser's (it cancels the touch), never a tap.
// Typing goes to the reader's text boxes (page_reader), whose keys stay theirs but for Tab,
// Enter and Escape; Enter and Space on the reader's buttons press them there, by the browser's
// own click on a focused button.
EM_JS(void, sc_listen, (), {
  const canvas = Module.canvas;
  const tap = (e) => {
    const box = canvas.getBoundingClientRect();
    _sc_web_tap(e.clientX - box.left, e.clientY - box.top);
  };
  canvas.addEventListener("pointerdown", e => {
    // No mouse events follow: they would take the page's focus from the field a tap gave it.
    e.preventDefault();
    if (e.pointerType === "mouse" && e.button === 0) tap(e);
  });
  canvas.addEventListener("pointerup", e => {
    if (e.pointerType !== "mouse" && e.isPrimary) tap(e);
  });
  window.addEventListener("resize", () => _sc_web_wake());
  document.addEventListener("visibilitychange", () => _sc_web_wake());
  canvas.addEventListener("contextmenu", e => e.preventDefault());
  const motion = window.matchMedia && matchMedia("(prefers-reduced-motion: reduce)");
  if (motion) {
    _sc_web_motion(motion.matches ? 1 : 0);
    if (motion.addEventListener)
      motion.addEventListener("change", () => _sc_web_motion(motion.matches ? 1 : 0));
  }
  window.addEventListener("keydown", e => {
    const t = e.target, typing = t && t.tagName === "INPUT";
    if (typing && e.key !== "Tab" && e.key !== "Enter" && e.key !== "Escape") return;
    if (!typing && t && t.tagName === "BUTTON" && (e.key === "Enter" || e.key === " ")) return;
    if (e.repeat) return;
    const size = lengthBytesUTF8(e.key) + lengthBytesUTF8(e.code) + 2;
    const key = _malloc(size);
    stringToUTF8(e.key, key, size);
    const code = key + lengthBytesUTF8(e.key) + 1;
    stringToUTF8(e.code, code, size);
    if (_sc_web_key(key, code, e.shiftKey ? 1 : 0)) e.preventDefault();
    _free(key);
  });
});

// The fade's cover, over the canvas: the browser composites it, so a fade draws no pixel.
EM_JS(void, sc_canvas_cover, (float r, float g, float b, float a), {
  let cover = Module.scCover;
  if (!cover) {
    cover = Module.scCover = document.createElement("div");
    cover.setAttribute("aria-hidden", "true");
    cover.style.cssText = "position:fixed;inset:0;pointer-events:none;opacity:0;";
    document.body.appendChild(cover);
  }
  cover.style.background = "rgb(" + Math.round(r * 255) + "," + Math.round(g * 255) + "," +
                           Math.round(b * 255) + ")";
  cover.style.opacity = String(a);
});
// clang-format on

// Everything the page's frames and events share: made once, kept for the page's life.
struct page {
  engine::app& app;
  engine::web_platform& platform;
  engine::frame_renderer renderer;
  SDL_Surface* surface = nullptr;
  float ratio = 1;
  double last = 0;
  std::int64_t shown = -1;
  double first_shown = 0;         // when the first frame reached the canvas
  std::int64_t cover_shown = -1;  // the fade's cover as last shown: its colour and alpha, packed
  engine::idle_pacer pacer;
  std::string scene_shown;

  page(engine::app& a, engine::web_platform& p) : app(a), platform(p), renderer(a) {
    renderer.leave_cover_to_caller(true);
  }
  ~page() {
    if (surface) SDL_FreeSurface(surface);
  }
};

std::unique_ptr<page> g_page;

// A tap at pixel (x, y): an open dropdown's entry first, then the topmost control.
void tap(page& p, float x, float y) {
  int entry = -1;
  if (auto* o = p.renderer.dropdown_entry_at(x, y, entry))
    engine::control_input::tap_entry(p.app, *o, entry);
  else
    engine::control_input::tap(p.app, p.renderer.control_at(x, y));
  // In the same event, a field tapped takes the page's focus, which brings up a phone's keyboard
  // (a browser shows it only for a focus a tap gave); anything else the mirror follows after it.
  if (engine::control_input::typing(p.app))
    engine::page_reader::publish(p.app);
  else
    engine::page_reader::publish_soon();
}

// The player acted: the sound may start now (browsers hold it until then), and music a phone
// held back for want of a tap goes on.
void acted(page& p) {
  p.platform.wake_audio();
}

// Full speed again: the display's frames (after a rest, the frame comes at once).
void wake(page& p) {
  if (!p.pacer.resting()) return;
  p.pacer.wake();
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

// The fade's cover as the fader has it now, given to the page only when it changed.
void show_cover(page& p) {
  const auto& fader = p.app.fader();
  engine::color c = fader.cover_color();
  const float a = fader.running() ? std::clamp(fader.cover_alpha() * c.a, 0.0f, 1.0f) : 0.0f;
  auto byte = [](float v) {
    return static_cast<std::int64_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  const std::int64_t packed =
      a > 0 ? byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(a) : 0;
  if (packed == p.cover_shown) return;
  p.cover_shown = packed;
  sc_canvas_cover(c.r, c.g, c.b, static_cast<float>(byte(a)) / 255);
}

void frame() {
  auto& p = *g_page;
  auto& a = p.app;
  if (a.quit_requested()) {
    // A page cannot close its own tab: leaving the game starts it afresh, as reopening an app
    // would.
    emscripten_cancel_main_loop();
    a.log().info("the game has ended; starting it again");
    EM_ASM({ location.reload(); });
    return;
  }
  const double now = emscripten_get_now();
  const double dt = p.last > 0 ? std::min(p.pacer.max_step_s(), (now - p.last) / 1000.0) : 1.0 / 60;
  p.last = now;
  float css_w = 0, css_h = 0;
  sc_canvas_css_size(&css_w, &css_h, &p.ratio);
  int w = 0, h = 0;
  engine::browser_device::canvas_pixels(css_w, css_h, p.ratio, w, h);
  if (!p.surface || p.surface->w != w || p.surface->h != h) {
    // Bytes in the canvas's own order (R, G, B, A): a frame goes to the canvas as it is drawn.
    // The new surface is made before the old one goes, so the renderer never takes one for the
    // other by its address.
    SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (p.surface) SDL_FreeSurface(p.surface);
    p.surface = fresh;
    p.shown = -1;
  }
  a.set_view_size(w, h);
  a.run_frame(dt);
  if (!p.surface) return;
  p.renderer.render_into(p.surface);
  const bool drew = p.renderer.frames_drawn() != p.shown;
  // A still screen with nothing waiting rests the loop: a frame every half second, until the
  // player, the window or a reply wakes it.
  const bool was_resting = p.pacer.resting();
  if (p.pacer.frame_done(drew, a.web().in_flight() > 0) != was_resting)
    emscripten_set_main_loop_timing(
        p.pacer.resting() ? EM_TIMING_SETTIMEOUT : EM_TIMING_RAF,
        p.pacer.resting() ? static_cast<int>(engine::idle_pacer::rest_interval_s * 1000) : 1);
  if (drew) {
    // What a reader finds changes only with the picture (or at a tap or a key, published there),
    // and it follows in a task of its own.
    engine::page_reader::publish_soon();
    p.shown = p.renderer.frames_drawn();
    const auto part = p.renderer.changed_area();
    sc_canvas_show(static_cast<const unsigned char*>(p.surface->pixels), p.surface->w, p.surface->h,
                   p.surface->pitch, part.x, part.y, part.w, part.h);
    if (p.first_shown == 0) p.first_shown = now;
  }
  show_cover(p);
  p.platform.settle_audio();
  // The files that come later are all fetched once the start is over: when the screen first
  // stands still, or a few seconds after the first frame.
  constexpr double fill_after_ms = 8000;
  if (auto* later = p.platform.assets();
      later && p.first_shown > 0 && (p.pacer.resting() || now - p.first_shown > fill_after_ms))
    later->fill_in_background();
  // The page keeps when its last frames began and the time each took, and when each scene was
  // first shown, for its benchmark and tests.
  const double spent = emscripten_get_now() - now;
  EM_ASM(
      {
        const times = (Module.scFrameTimes = Module.scFrameTimes || []);
        times.push([ $0, $1 ]);
        if (times.length > 6000) times.splice(0, times.length - 6000);
      },
      now, spent);
  const std::string& name = a.world().active_scene_name();
  if (drew && name != p.scene_shown) {
    p.scene_shown = name;
    EM_ASM(
        {
          (Module.scScenes = Module.scScenes || []).push([ UTF8ToString($0), performance.now() ]);
        },
        name.c_str());
  }
}

// Every control a tap reaches now, topmost first, in CSS pixels, with the text it shows: what a
// player sees and can press. JSON: [{"name", "text", "x", "y", "w", "h"}, ...].
std::string reachable_controls() {
  nlohmann::json out = nlohmann::json::array();
  if (!g_page || !g_page->surface) return out.dump();
  auto& p = *g_page;
  auto& world = p.app.world();
  const float sw = static_cast<float>(p.surface->w), sh = static_cast<float>(p.surface->h);
  const engine::vec2 root = engine::ui_layout::root_size(world, sw, sh);
  const float scale = sw / root.x / p.ratio;
  const auto list = engine::ui_layout::draw_list(world, root);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    auto* o = it->object;
    if (!o || !engine::ui_layout::reachable(world, *o, sw, sh)) continue;
    if (!o->get_component<engine::button>() && !o->get_component<engine::input_field>() &&
        !o->get_component<engine::toggle>() && !o->get_component<engine::dropdown>())
      continue;
    std::string text;
    if (auto* f = o->get_component<engine::input_field>())
      text = f->text;
    else if (auto* t = o->get_component_in_children<engine::text_label>())
      text = t->text;
    out.push_back({{"name", o->name()},
                   {"text", text},
                   {"x", it->rect.x0 * scale},
                   {"y", (root.y - it->rect.y1) * scale},
                   {"w", it->rect.w() * scale},
                   {"h", it->rect.h() * scale}});
  }
  // The entries of an open list, found where a tap would find them: each at the middle of the
  // rows it covers.
  for (auto* d : world.find_components<engine::dropdown>(false)) {
    if (!d->expanded) continue;
    struct span {
      float x, top, bottom;
    };
    std::map<int, span> rows;
    const int step_x = std::max(1, p.surface->w / 32);
    for (int y = 0; y < p.surface->h; y += 2)
      for (int x = step_x / 2; x < p.surface->w; x += step_x) {
        int entry = -1;
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        if (p.renderer.dropdown_entry_at(fx, fy, entry) != &d->object() || entry < 0) continue;
        auto [it, fresh] = rows.try_emplace(entry, span{fx, fy, fy});
        if (!fresh) it->second.bottom = fy;
        break;
      }
    for (auto& [entry, where] : rows)
      out.push_back({{"name", d->object().name() + "#" + std::to_string(entry)},
                     {"text", entry < static_cast<int>(d->options.size()) ? d->options[entry] : ""},
                     {"x", where.x / p.ratio},
                     {"y", where.top / p.ratio},
                     {"w", 0},
                     {"h", (where.bottom - where.top) / p.ratio}});
  }
  return out.dump();
}

// What the canvas shows now, in drawing order; nothing before the page has a surface.
std::vector<engine::placed_object> shown_now() {
  if (!g_page || !g_page->surface) return {};
  auto& world = g_page->app.world();
  const float sw = static_cast<float>(g_page->surface->w);
  const float sh = static_cast<float>(g_page->surface->h);
  return engine::ui_layout::draw_list(world, engine::ui_layout::root_size(world, sw, sh));
}

// Every shown text, for the page's tests: [{"name", "text"}, ...].
std::string shown_texts() {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& placed : shown_now())
    if (placed.object)
      if (auto* t = placed.object->get_component<engine::text_label>())
        out.push_back({{"name", placed.object->name()}, {"text", t->text}});
  return out.dump();
}

// Every shown picture, for the page's tests: [{"name", "sprite", "width"}, ...]; a picture still
// on its way has width 0.
std::string shown_pictures() {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& placed : shown_now())
    if (placed.object)
      if (auto* i = placed.object->get_component<engine::image>(); i && i->sprite)
        out.push_back({{"name", placed.object->name()},
                       {"sprite", i->sprite->name()},
                       {"width", i->sprite->source() ? i->sprite->source()->width() : 0}});
  return out.dump();
}

}  // namespace

// The page's events, called by the listeners above.
extern "C" {

// A reply, a resize, the page shown again: the loop goes back to full speed.
EMSCRIPTEN_KEEPALIVE void sc_web_wake() {
  if (g_page) wake(*g_page);
}

EMSCRIPTEN_KEEPALIVE void sc_web_tap(float css_x, float css_y) {
  if (!g_page) return;
  auto& p = *g_page;
  wake(p);
  acted(p);
  tap(p, css_x * p.ratio, css_y * p.ratio);
}

EMSCRIPTEN_KEEPALIVE int sc_web_key(const char* key, const char* code, int shift) {
  if (!g_page) return 0;
  const std::string name = engine::browser_keys::name(key, code, shift != 0);
  if (name.empty()) return 0;
  auto& p = *g_page;
  wake(p);
  acted(p);
  const bool used = engine::control_input::key(p.app, name);
  engine::page_reader::publish(p.app);
  return used ? 1 : 0;
}

// A press on the reader's element of a control (entry -1) or of an open list's entry.
EMSCRIPTEN_KEEPALIVE void sc_web_press(double id, int entry) {
  if (!g_page) return;
  auto& p = *g_page;
  wake(p);
  acted(p);
  engine::control_input::press(p.app, static_cast<std::uint64_t>(id), entry);
  engine::page_reader::publish(p.app);
}

// The reader's mirror asked for after a frame (page_reader::publish_soon).
EMSCRIPTEN_KEEPALIVE void sc_web_reader_due() {
  if (g_page) engine::page_reader::publish(g_page->app);
}

EMSCRIPTEN_KEEPALIVE void sc_web_focus(double id, int entry) {
  if (!g_page) return;
  wake(*g_page);
  engine::control_input::focus(g_page->app, static_cast<std::uint64_t>(id), entry);
}

// What a reader's text box holds now.
EMSCRIPTEN_KEEPALIVE void sc_web_field_text(double id, const char* text) {
  if (!g_page) return;
  auto& a = g_page->app;
  wake(*g_page);
  auto* f = engine::control_input::typing(a);
  if (!f || f->object().id() != static_cast<std::uint64_t>(id))
    engine::control_input::focus(a, static_cast<std::uint64_t>(id));
  engine::control_input::replace_text(a, text);
}

EMSCRIPTEN_KEEPALIVE void sc_web_text_done() {
  if (!g_page) return;
  wake(*g_page);
  engine::control_input::stop_typing(g_page->app);
}

// The system's choice of less motion, at the start and whenever it changes.
EMSCRIPTEN_KEEPALIVE void sc_web_motion(int reduced) {
  if (!g_page) return;
  g_page->platform.device().reduced_motion = reduced != 0;
}

// For the page's tests and tools: what a player can press and read now, and the scene.
EMSCRIPTEN_KEEPALIVE const char* sc_web_controls() {
  static std::string out;
  out = reachable_controls();
  return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* sc_web_texts() {
  static std::string out;
  out = shown_texts();
  return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* sc_web_pictures() {
  static std::string out;
  out = shown_pictures();
  return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* sc_web_scene() {
  static std::string out;
  out = g_page ? g_page->app.world().active_scene_name() : "";
  return out.c_str();
}

}  // extern "C"

namespace engine {

void web_front_end::run(app& a, web_platform& platform) {
  g_page = std::make_unique<page>(a, platform);
  engine::page_reader::install();
  sc_listen();
  emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace engine
