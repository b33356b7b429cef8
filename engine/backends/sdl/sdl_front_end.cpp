#include "engine/backends/sdl/sdl_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/app.h"
#include "engine/app/control_input.h"
#include "engine/app/idle_pacer.h"
#include "engine/backends/sdl/frame_renderer.h"
#include "engine/backends/sdl/quiet_stderr.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/net/web_client.h"
#include "engine/platform/input_state.h"
#include "engine/platform/platform_services.h"

namespace engine {

namespace {

// The engine's name for a key as it goes down; Shift picks Shift+Tab and the question mark.
std::string key_name(const SDL_Keysym& key) {
  const SDL_Keycode k = key.sym;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (k) {
    case SDLK_LSHIFT:
      return "LeftShift";
    case SDLK_RSHIFT:
      return "RightShift";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "Return";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_SPACE:
      return "Space";
    case SDLK_TAB:
      return shift ? "Shift+Tab" : "Tab";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_F1:
      return "F1";
    case SDLK_QUESTION:
      return "?";
    case SDLK_SLASH:
      if (shift) return "?";
      break;
    default:
      break;
  }
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
    return std::string(1, static_cast<char>('1' + (k - SDLK_KP_1)));
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
  return SDL_GetKeyName(k);
}

// A click at pixel (x, y): an open dropdown's entry first, then the topmost control.
void click(app& a, frame_renderer& r, float x, float y) {
  int entry = -1;
  if (auto* o = r.dropdown_entry_at(x, y, entry)) {
    control_input::tap_entry(a, *o, entry);
    return;
  }
  control_input::tap(a, r.control_at(x, y));
}

}  // namespace

bool sdl_front_end::display_available(std::string* why) {
  int status;
  {
    quiet_stderr quiet;  // the Wayland and X11 probes that find nothing say so on stderr
    status = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (status != 0) {
    if (why) *why = SDL_GetError();
    return false;
  }
  // Finding no screen, SDL falls back to drivers that draw into memory: a window there would
  // run for ever without anyone seeing it.
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  if (driver == "offscreen" || driver == "dummy") {
    if (why) *why = "only SDL's " + driver + " video driver started";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

int sdl_front_end::run(app& a, sdl_platform& platform, const options& o) {
  std::string why;
  if (!display_available(&why)) {
    a.log().error("no display to open a window on (" + why + ")");
    return 2;
  }
  const auto& dev = a.platform().device();
  int w = o.window_w, h = o.window_h;
  if (w <= 0 || h <= 0) {
    // A phone's shape (a tablet's for the tablet profiles), as large as the screen allows.
    const bool tablet_profile =
        dev.platform != runtime_platform::desktop && dev.width * 10 >= dev.height * 6;
    const float shape_w = tablet_profile ? static_cast<float>(dev.width) : 1080.0f;
    const float shape_h = tablet_profile ? static_cast<float>(dev.height) : 1920.0f;
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    const float k = std::min(0.92f * static_cast<float>(usable.h) / shape_h,
                             0.92f * static_cast<float>(usable.w) / shape_w);
    w = std::max(min_window_w, static_cast<int>(shape_w * std::min(k, 1.0f)));
    h = std::max(min_window_h, static_cast<int>(shape_h * std::min(k, 1.0f)));
  }
  // The window's picture goes to the screen as plain pixels: SDL's default here is its software
  // OpenGL path, which loads LLVM and kept a window at 123 MB against 32 MB without it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* win =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!win) {
    a.log().error(std::string("cannot open a window: ") + SDL_GetError());
    return 1;
  }
  // The first call for the window's surface may build the window again, forgetting its size
  // hints, so the minimum is set once the surface exists.
  SDL_GetWindowSurface(win);
  SDL_SetWindowMinimumSize(win, min_window_w, min_window_h);
  platform.set_windowed(true);
  frame_renderer renderer(a);
  SDL_StopTextInput();
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = true;
  auto next_frame = std::chrono::steady_clock::now();
  idle_pacer pacer;
  while (running && !a.quit_requested()) {
    const auto frame_start = std::chrono::steady_clock::now();
    frame_report report;
    SDL_Event e;
    const double max_step = pacer.max_step_s();  // as it was over the time this frame covers
    // A resting loop sleeps until an event or its next frame, whichever comes first.
    bool have_event =
        pacer.resting()
            ? SDL_WaitEventTimeout(&e, static_cast<int>(idle_pacer::rest_interval_s * 1000)) == 1
            : SDL_PollEvent(&e) == 1;
    if (have_event && pacer.resting()) pacer.wake();
    for (; have_event; have_event = SDL_PollEvent(&e) == 1) {
      switch (e.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_WINDOWEVENT:
          // Uncovered or resized, the window needs its picture again although nothing changed.
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            renderer.invalidate();
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT)
            click(a, renderer, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
          break;
        case SDL_FINGERDOWN: {
          int ww, wh;
          SDL_GetWindowSize(win, &ww, &wh);
          click(a, renderer, e.tfinger.x * static_cast<float>(ww),
                e.tfinger.y * static_cast<float>(wh));
          break;
        }
        case SDL_TEXTINPUT:
          control_input::type(a, e.text.text);
          break;
        case SDL_KEYDOWN:
          // Rubbing out repeats while the key is held; nothing else does.
          if (!e.key.repeat || (e.key.keysym.sym == SDLK_BACKSPACE && control_input::typing(a)))
            control_input::key(a, key_name(e.key.keysym));
          break;
        default:
          break;
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::min(max_step, static_cast<double>(now - last) / freq);
    last = now;
    int view_w = 0, view_h = 0;
    SDL_GetWindowSize(win, &view_w, &view_h);
    a.set_view_size(view_w, view_h);
    a.run_frame(dt);
    // The system's text input (and a phone's keyboard) is on while a field takes typing.
    const bool typing = control_input::typing(a) != nullptr;
    if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
      if (typing)
        SDL_StartTextInput();
      else
        SDL_StopTextInput();
    }
    if (SDL_Surface* surface = SDL_GetWindowSurface(win)) {
      // Presenting an unchanged picture costs a copy of the whole window for nothing.
      // Only the part that changed goes to the screen: a ticking clock is a few hundred pixels,
      // not the whole window copied to the display server.
      const bool drew = renderer.render_into(surface);
      if (drew) {
        const auto c = renderer.changed_area();
        const SDL_Rect part{c.x, c.y, c.w, c.h};
        report.presented = part.w <= 0 || SDL_UpdateWindowSurfaceRects(win, &part, 1) == 0;
      }
      pacer.frame_done(drew, a.web().in_flight() > 0);
    }
    if (o.after_frame) {
      report.work_ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame_start)
              .count();
      o.after_frame(report);
    }
    // Frames start every 1/60 s on a clock with microsecond steps: whole-millisecond delays made
    // gaps of 7 to 26 ms. A late frame starts the count again rather than rush to catch up.
    next_frame += std::chrono::microseconds(16667);
    const auto wake = std::chrono::steady_clock::now();
    if (pacer.resting())
      next_frame = wake;  // the next wait is for an event
    else if (next_frame > wake)
      std::this_thread::sleep_until(next_frame);
    else
      next_frame = wake;
  }
  platform.set_windowed(false);
  SDL_DestroyWindow(win);
  return 0;
}

bool sdl_front_end::screenshot_after(app& a, double seconds, const std::filesystem::path& file,
                                     std::string* error) {
  const int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) a.run_frame(1.0 / 60);
  frame_renderer renderer(a);
  const auto& dev = a.platform().device();
  return renderer.save_png(dev.width, dev.height, file, error);
}

}  // namespace engine
