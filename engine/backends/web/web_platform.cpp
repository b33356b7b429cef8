#include "engine/backends/web/web_platform.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten/emscripten.h>

#include "engine/audio/audio_clip.h"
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

EM_JS(void, sc_wake_audio, (), {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state !== "running") context.resume();
});
// clang-format on

}  // namespace

namespace engine {

web_platform::web_platform(logger& log) : recording_platform(log) {
  std::string why;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
  } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    audio_ok_ = true;
  }
  if (!audio_ok_) {
    log.info("no sound in this browser, playing silently: " + why);
    return;
  }
  Mix_AllocateChannels(sound_channels::count);
}

web_platform::~web_platform() {
  if (!audio_ok_) return;
  stop_music();
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void web_platform::open_web_address(const std::string& url) {
  sc_open_tab(url.c_str());
}

void web_platform::carry_out_share(const share_request& request) {
  const int how =
      sc_share(request.subject.c_str(), request.text.c_str(), request.file.string().c_str());
  if (how == 1)
    log().info("shared: \"" + request.subject + "\" through the browser's share sheet");
  else if (how == 2)
    log().info("shared: \"" + request.subject + "\" (the text is on the clipboard)");
  else
    log().info("cannot share \"" + request.subject + "\": the browser has no share sheet");
}

void web_platform::wake_audio() {
  if (audio_ok_) sc_wake_audio();
}

void* web_platform::chunk_of(const audio_clip& clip) {
  if (auto it = chunks_.find(clip.name()); it != chunks_.end()) return it->second;
  Mix_Chunk* c = clip.file().empty() ? nullptr : Mix_LoadWAV(clip.file().c_str());
  if (!c && !clip.file().empty())
    log().error("sound " + clip.file().string() + " skipped: " + Mix_GetError());
  chunks_[clip.name()] = c;
  return c;
}

void web_platform::stop_music() {
  if (!music_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(static_cast<Mix_Music*>(music_));
  music_ = nullptr;
}

void web_platform::audio_start(std::uint64_t source, const audio_clip& clip, bool loop,
                               float volume) {
  if (!audio_ok_) return;
  if (loop) {
    // Decoded whole, the music would hold tens of megabytes of the page's memory.
    stop_music();
    if (clip.file().empty()) return;
    // Read without its name, SDL_mixer tells the format by the content: the build's Ogg music
    // keeps the name the game asks for.
    SDL_RWops* file = SDL_RWFromFile(clip.file().c_str(), "rb");
    auto* music = file ? Mix_LoadMUS_RW(file, 1) : nullptr;
    if (!music) {
      log().error("music " + clip.file().string() + " skipped: " + Mix_GetError());
      return;
    }
    Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
    if (Mix_PlayMusic(music, -1) < 0) {
      Mix_FreeMusic(music);
      return;
    }
    music_ = music;
    music_source_ = source;
    return;
  }
  auto* chunk = static_cast<Mix_Chunk*>(chunk_of(clip));
  if (!chunk) return;
  const int ch = channels_.of(source);
  Mix_Volume(ch, static_cast<int>(volume * MIX_MAX_VOLUME));
  Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

void web_platform::audio_stop(std::uint64_t source) {
  if (!audio_ok_) return;
  if (music_ && source == music_source_) {
    stop_music();
    return;
  }
  if (auto ch = channels_.find(source)) Mix_HaltChannel(*ch);
}

}  // namespace engine
