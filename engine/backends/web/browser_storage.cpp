#include "engine/backends/web/browser_storage.h"

#include <emscripten/emscripten.h>

namespace {

void (*g_ready)() = nullptr;

// clang-format off
EM_JS(void, sc_storage_open, (const char* dir), {
  const path = UTF8ToString(dir);
  try {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    console.warn("storage: cannot mount " + path + ": " + e);
  }
  Module.scStorage = { busy: false, again: false };
  FS.syncfs(true, error => {
    if (error) console.warn("storage: nothing loaded from IndexedDB: " + error);
    _sc_web_storage_ready();
  });
});

EM_JS(void, sc_storage_save, (), {
  const s = Module.scStorage;
  if (!s) return;
  if (s.busy) { s.again = true; return; }
  const run = () => {
    s.busy = true;
    FS.syncfs(false, error => {
      s.busy = false;
      if (error) console.warn("storage: not saved to IndexedDB: " + error);
      if (s.again) { s.again = false; run(); }
    });
  };
  run();
});

EM_JS(int, sc_storage_saved, (), {
  const s = Module.scStorage;
  return s && !s.busy && !s.again ? 1 : 0;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sc_web_storage_ready() {
  if (auto ready = g_ready) {
    g_ready = nullptr;
    ready();
  }
}

namespace engine {

void browser_storage::open(const std::string& dir, void (*ready)()) {
  g_ready = ready;
  sc_storage_open(dir.c_str());
}

void browser_storage::save() {
  sc_storage_save();
}

bool browser_storage::saved() {
  return sc_storage_saved() != 0;
}

}  // namespace engine
