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

// SDL's Web Audio: its script processor mixes on the main thread for as long as the context
// runs, so the context is suspended while the mixer has nothing to play and while the page is
// hidden. Module.scMixerRests says it was asked to rest.
EM_JS(void, sc_mixer_install, (), {
  document.addEventListener("visibilitychange", () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (document.hidden && context && !Module.scMixerRests) {
      Module.scMixerRests = true;
      context.suspend();
    }
  });
});

EM_JS(void, sc_mixer_run, (int run), {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (!context) return;
  if (run) {
    if (Module.scMixerRests || context.state !== "running") {
      Module.scMixerRests = false;
      context.resume();
    }
  } else if (!Module.scMixerRests) {
    Module.scMixerRests = true;
    context.suspend();
  }
});

EM_JS(int, sc_page_shown, (), {
  return document.hidden ? 0 : 1;
});
// clang-format on

}  // namespace

namespace engine {

web_platform::web_platform(logger& log, const std::filesystem::path& assets_root,
                           const std::string& later_list)
    : recording_platform(log),
      later_(std::make_unique<later_assets>(assets_root, later_list, fetch_)) {
  fetch_.answer_to(later_.get());
  later_->on_file([this](const std::string& relative, bool ok, const std::string& why) {
    sound_came(relative, ok, why);
  });
  std::string why;
  if (!sounds_.open(2048, why)) {
    log.info("no sound in this browser, playing silently: " + why);
    return;
  }
  sc_mixer_install();
  settle_audio();
}

std::string web_platform::relative_of(const audio_clip& clip) const {
  const auto file = clip.file().lexically_relative(later_->root());
  return file.empty() || file.native().rfind("..", 0) == 0 ? std::string() : file.generic_string();
}

void web_platform::sound_came(const std::string& relative, bool ok, const std::string& why) {
  if (!ok) {
    for (auto it = waiting_.begin(); it != waiting_.end();)
      it = relative_of(it->second.clip) == relative ? waiting_.erase(it) : std::next(it);
    if (relative.rfind("sfx/", 0) == 0 || relative.rfind("music/", 0) == 0)
      log().info("sound " + relative + " could not be had (" + why + "); it plays as silence");
    return;
  }
  // An effect that comes more than a moment after its tap would sound out of place.
  constexpr double late_ms = 800;
  const double now = emscripten_get_now();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (relative_of(it->second.clip) != relative) {
      ++it;
      continue;
    }
    if (it->second.loop || now - it->second.asked_at <= late_ms)
      play_now(it->first, it->second.clip, it->second.loop, it->second.volume);
    it = waiting_.erase(it);
  }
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
  if (!sounds_.is_open()) return;
  music_.wake();
  if (audio_awake_) return;
  audio_awake_ = true;
  // Started inside the tap, the browser lets the mixer's device sound from now on; it rests again
  // once it has had nothing to play for a moment.
  rest_.sounded(emscripten_get_now());
  sc_mixer_run(1);
  // The page may sound from now on: the effects first (a tap's sound is wanted at once), then
  // the music.
  for (const char* kind : {"sfx/", "music/"})
    for (const auto& f : later_->under(kind)) later_->want_file(f);
}

void web_platform::audio_start(std::uint64_t source, const audio_clip& clip, bool loop,
                               float volume) {
  waiting_.erase(source);
  const std::string relative = relative_of(clip);
  if (sounds_.is_open() && !relative.empty() &&
      later_->file_status(relative) != asset_fetcher::status::unknown) {
    // A sound that comes later is fetched only from the first tap on; until its file is here
    // it waits.
    auto status = later_->file_status(relative);
    if (status != asset_fetcher::status::here && audio_awake_) status = later_->want_file(relative);
    if (status != asset_fetcher::status::here) {
      waiting_.insert_or_assign(source, waiting_sound{clip, loop, volume, emscripten_get_now()});
      return;
    }
  }
  play_now(source, clip, loop, volume);
}

void web_platform::play_now(std::uint64_t source, const audio_clip& clip, bool loop, float volume) {
  if (loop) {
    // One track at a time, as on the mixer's one music stream.
    stop_element_music();
    if (sounds_.is_open() && music_.start(clip.file(), volume)) {
      sounds_.stop_music();
      element_source_ = source;
      element_clip_ = std::make_unique<audio_clip>(clip);
      element_volume_ = volume;
      return;
    }
    if (!clip.file().empty())
      log().info("music " + clip.file().string() +
                 " plays through the mixer: the browser's media element cannot play it");
  } else if (source == element_source_) {
    stop_element_music();  // the source's new clip replaces its track
  }
  sounds_.start(source, clip, loop, volume, log());
  rest_.sounded(emscripten_get_now());
  settle_audio();
}

void web_platform::stop_element_music() {
  if (element_source_ == 0) return;
  music_.stop();
  element_source_ = 0;
  element_clip_.reset();
}

void web_platform::settle_audio() {
  if (!sounds_.is_open()) return;
  if (element_source_ != 0 && music_.failed()) {
    // The media element took the track and then could not play it: the mixer plays it instead.
    const std::uint64_t source = element_source_;
    const audio_clip clip = *element_clip_;
    element_source_ = 0;
    element_clip_.reset();
    log().info("music " + clip.file().string() +
               " broke on the browser's media element; it plays through the mixer");
    sounds_.start(source, clip, true, element_volume_, log());
  }
  const bool shown = sc_page_shown() != 0;
  // An effect that could not sound while the page was hidden would come too late to be wanted.
  if (!shown) sounds_.stop_effects();
  const bool run = rest_.should_run(audio_awake_, shown, sounds_.busy(), emscripten_get_now());
  sc_mixer_run(run ? 1 : 0);
}

void web_platform::audio_stop(std::uint64_t source) {
  waiting_.erase(source);
  if (source == element_source_) stop_element_music();
  sounds_.stop(source);
}

}  // namespace engine
