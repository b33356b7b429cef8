#include "engine/backends/web/web_platform.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/backends/web/page_reader.h"
#include "engine/core/logger.h"

namespace {

// clang-format off
EM_JS(void, sc_open_tab, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");  // null with noopener, opened or not
});

// 1: the share sheet opened, 2: the message went to the clipboard, 0: neither can be had.
EM_JS(int, sc_share, (const char* subject, const char* text, const char* file), {
  const title = UTF8ToString(subject), body = UTF8ToString(text), path = UTF8ToString(file);
  if (navigator.share) {
    const data = { title: title, text: body };
    try {
      if (path && navigator.canShare) {
        const bytes = FS.readFile(path);
        const picture = new File([bytes], path.split("/").pop(), { type: "image/png" });
        if (navigator.canShare({ files: [picture] })) data.files = [picture];
      }
    } catch (e) {
      console.warn("sharing without the picture: " + e);
    }
    navigator.share(data).catch(e => console.log("share: " + e));
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(title + "\n" + body).catch(e => console.warn("clipboard: " + e));
    return 2;
  }
  return 0;
});

EM_JS(char*, sc_page_address, (), {
  const address = location.protocol.startsWith("http") ? location.href.split("#")[0] : "";
  const size = lengthBytesUTF8(address) + 1;
  const p = _malloc(size);
  stringToUTF8(address, p, size);
  return p;
});

EM_JS(void, sc_wake_audio, (), {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state !== "running") context.resume();
});
// clang-format on

}  // namespace

namespace engine {

web_platform::web_platform(logger& log) : recording_platform(log) {
  std::string why;
  if (!sounds_.open(2048, why)) log.info("no sound in this browser, playing silently: " + why);
}

void web_platform::open_web_address(const std::string& url) {
  sc_open_tab(url.c_str());
}

share_outcome web_platform::carry_out_share(const share_request& request) {
  const int how =
      sc_share(request.subject.c_str(), request.text.c_str(), request.file.string().c_str());
  if (how == 1) {
    log().info("shared: \"" + request.subject + "\" through the browser's share sheet");
    return share_outcome::sheet;
  }
  if (how == 2) {
    log().info("shared: \"" + request.subject + "\" (the text is on the clipboard)");
    return share_outcome::clipboard;
  }
  log().info("cannot share \"" + request.subject + "\": the browser has no share sheet");
  return share_outcome::none;
}

std::string web_platform::own_address() const {
  char* text = sc_page_address();
  std::string out = text ? text : "";
  free(text);
  return out;
}

void web_platform::read_out(const std::string& text) {
  page_reader::say(text);
}

void web_platform::wake_audio() {
  if (sounds_.is_open()) sc_wake_audio();
}

void web_platform::audio_start(std::uint64_t source, const audio_clip& clip, bool loop,
                               float volume) {
  sounds_.start(source, clip, loop, volume, log());
}

void web_platform::audio_stop(std::uint64_t source) {
  sounds_.stop(source);
}

}  // namespace engine
