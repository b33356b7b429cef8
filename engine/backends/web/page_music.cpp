#include "engine/backends/web/page_music.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
// The page's music, kept on Module.scMusic (the page's tests and benchmark look at its element).
EM_JS(void, sc_music_install, (), {
  if (Module.scMusic) return;
  const m = Module.scMusic = {
    element: null, url: "", wanted: false, awake: false, failed: false, gain: null,
    made() {
      if (!m.element) {
        m.element = new Audio();
        m.element.addEventListener("error", () => { if (m.wanted) m.failed = true; });
      }
      return m.element;
    },
    // Plays when a track is on, the player has acted and the page is shown.
    play() {
      const e = m.element;
      if (!e || !m.wanted || !m.awake || document.hidden || !e.paused) return;
      if (m.gain && m.gain.context.state !== "running") m.gain.context.resume();
      // Refused without a tap (a phone that wants one for each element): the next tap plays it.
      e.play().catch(error => { if (error.name !== "AbortError") console.log("music: " + error); });
    },
  };
  document.addEventListener("visibilitychange", () => {
    if (!m.element) return;
    if (document.hidden) m.element.pause();
    else m.play();
  });
});

EM_JS(int, sc_music_start, (const char* file, float volume), {
  const m = Module.scMusic;
  let bytes;
  try {
    bytes = FS.readFile(UTF8ToString(file));
  } catch (e) {
    return 0;
  }
  // The build's music is Ogg under the name the game asks for: its kind is in its first bytes.
  const text = String.fromCharCode.apply(null, bytes.subarray(0, 64));
  const type = text.startsWith("OggS") ?
    (text.includes("OpusHead") ? 'audio/ogg; codecs="opus"' : 'audio/ogg; codecs="vorbis"') :
    text.startsWith("RIFF") ? "audio/wav" : "";
  const e = m.made();
  if (!type || !e.canPlayType(type)) return 0;
  if (m.url) URL.revokeObjectURL(m.url);
  m.url = URL.createObjectURL(new Blob([bytes], { type: type.split(";")[0] }));
  m.wanted = true;
  m.failed = false;
  e.loop = true;
  e.src = m.url;
  e.volume = volume;
  if (Math.abs(e.volume - volume) > 0.01 && !m.gain) {
    // The browser keeps media elements at full volume (as iPhones do): the volume is set where
    // the element's sound goes through Web Audio.
    try {
      const context = new AudioContext();
      m.gain = context.createGain();
      context.createMediaElementSource(e).connect(m.gain).connect(context.destination);
    } catch (error) {
      console.log("music at full volume: " + error);
      m.gain = null;
    }
  }
  if (m.gain) m.gain.gain.value = volume;
  m.play();
  return 1;
});

EM_JS(void, sc_music_stop, (), {
  const m = Module.scMusic;
  m.wanted = false;
  if (m.element) {
    m.element.pause();
    m.element.removeAttribute("src");
    m.element.load();
  }
  if (m.url) URL.revokeObjectURL(m.url);
  m.url = "";
});

EM_JS(void, sc_music_wake, (), {
  const m = Module.scMusic;
  if (!m.awake) {
    m.awake = true;
    // A phone that lets each media element sound only after a tap on it lets this one from now
    // on: it plays a moment of silence inside the tap when no track is on yet.
    const e = m.made();
    if (!m.wanted) {
      e.src = "data:audio/wav;base64,UklGRnQAAABXQVZFZm10IBAAAAABAAEAQB8AAEAfAAABAAgAZGF0YVAAAACAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgA==";
      e.play().then(() => { if (!m.wanted) e.pause(); }, () => {});
    }
  }
  if (m.gain && m.gain.context.state !== "running") m.gain.context.resume();
  m.play();
});

EM_JS(int, sc_music_failed, (), {
  return Module.scMusic.failed ? 1 : 0;
});
// clang-format on

}  // namespace

namespace engine {

bool page_music::start(const std::filesystem::path& file, float volume) {
  sc_music_install();
  on_ = !file.empty() && sc_music_start(file.c_str(), volume) != 0;
  if (!on_) stop();
  return on_;
}

void page_music::stop() {
  sc_music_install();
  on_ = false;
  sc_music_stop();
}

void page_music::wake() {
  sc_music_install();
  sc_music_wake();
}

bool page_music::failed() {
  if (!on_ || sc_music_failed() == 0) return false;
  stop();
  return true;
}

}  // namespace engine
