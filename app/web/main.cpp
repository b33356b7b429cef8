// southern-cross.js: the game in a browser page. The page (index.html) loads it with its packaged
// files; the player's progress is kept in the browser's IndexedDB.
#include <emscripten/emscripten.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app/app.h"
#include "engine/backends/web/browser_device.h"
#include "engine/backends/web/browser_storage.h"
#include "engine/backends/web/page_origin.h"
#include "engine/backends/web/web_front_end.h"
#include "engine/backends/web/web_platform.h"
#include "engine/gfx/resources.h"
#include "engine/prefs/preference_store.h"
#include "game/game_install.h"
#include "game/scenes/launch_scene.h"

namespace {

constexpr const char* data_dir = "/data";

// clang-format off
EM_JS(char*, sc_page_origin, (), {
  const origin = location.protocol.startsWith("http") ? location.origin : "";
  const size = lengthBytesUTF8(origin) + 1;
  const p = _malloc(size);
  stringToUTF8(origin, p, size);
  return p;
});

EM_JS(char*, sc_user_agent, (float* screen_w, float* screen_h, float* ratio, int* touches), {
  HEAPF32[screen_w >> 2] = screen.width;
  HEAPF32[screen_h >> 2] = screen.height;
  HEAPF32[ratio >> 2] = window.devicePixelRatio || 1;
  HEAP32[touches >> 2] = navigator.maxTouchPoints || 0;
  const ua = navigator.userAgent;
  const size = lengthBytesUTF8(ua) + 1;
  const p = _malloc(size);
  stringToUTF8(ua, p, size);
  return p;
});
// A line of the game's log on the page's console: the ordinary ones at the debug level, which a
// console shows only when asked, and the errors as warnings, marked as the desktop marks them.
// The lines of one task go out together, a message for each run of lines of one level: a call
// each took a slow phone longer than the frame's own work where a level starts (its 55 lines).
EM_JS(void, sc_console_line, (int error, const char* text), {
  const log = Module.scLog || (Module.scLog = { lines: [], error: 0, flush: null });
  if (!log.flush)
    log.flush = () => {
      if (!log.lines.length) return;
      (log.error ? console.warn : console.debug)(log.lines.join("\n"));
      log.lines = [];
    };
  if (log.lines.length && log.error !== error) log.flush();
  if (!log.lines.length) queueMicrotask(log.flush);
  log.error = error;
  log.lines.push((error ? "error: " : "") + UTF8ToString(text));
});
// clang-format on

std::string read_text(const char* file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string take(char* text) {
  std::string out = text ? text : "";
  free(text);
  return out;
}

// The game lives as long as the page.
std::unique_ptr<engine::app> g_app;

void start_game() {
  auto settings = engine::settings::load("/assets/source/settings.ini");
  // The server that serves the page also keeps the scoreboard and the configuration document.
  const std::string origin = take(sc_page_origin());
  if (engine::page_origin::is_web(origin))
    for (const char* key : {"scoreboard_url", "remote_config_url"})
      settings.set(key, engine::page_origin::rebase(settings.get(key), origin));

  engine::browser_device::facts facts;
  facts.user_agent = take(
      sc_user_agent(&facts.screen_w, &facts.screen_h, &facts.pixel_ratio, &facts.max_touch_points));

  engine::app_paths paths;
  paths.data_dir = data_dir;
  paths.cache_dir = "/tmp/cache";
  paths.raw_assets_dir = "/assets/source/raw";
  paths.asset_dirs = {"/assets/build", "/assets/source"};
  std::error_code ec;
  std::filesystem::create_directories(paths.cache_dir, ec);

  engine::logger boot_log;
  boot_log.set_echo(false);  // its lines go to the app's log below
  // What is not in the first download, fetched as it is wanted (the build's list).
  auto platform_owner = std::make_unique<engine::web_platform>(boot_log, paths.asset_dirs.front(),
                                                               read_text("/assets/later.txt"));
  auto* platform = platform_owner.get();
  platform->device() = engine::browser_device::classify(facts);
  g_app = std::make_unique<engine::app>(paths, std::move(settings), std::move(platform_owner));
  auto& a = *g_app;
  a.log().set_echo_sink(
      [](bool error, const std::string& text) { sc_console_line(error ? 1 : 0, text.c_str()); });
  platform->log_to(a.log());  // carries the boot log's lines over; it ends with this function
  a.resources().fetch_through(platform->assets());
  // A tab closed right after a write keeps it: every write is saved to IndexedDB at once.
  a.prefs().set_after_write([] { engine::browser_storage::save(); });
  engine::browser_storage::save();
  install_game(a);
  a.world().load_scene(launch_scene::name);
  engine::web_front_end::run(a, *platform);
}

}  // namespace

int main() {
  engine::browser_storage::open(data_dir, start_game);
  return 0;
}
