#include "engine/backends/sdl/mixer_sounds.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/logger.h"

namespace engine {

bool mixer_sounds::open(int buffer_frames, std::string& why) {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, buffer_frames) != 0) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(sound_channels::count);
  open_ = true;
  return true;
}

mixer_sounds::~mixer_sounds() {
  if (!open_) return;
  stop_music();
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void* mixer_sounds::chunk_of(const audio_clip& clip, logger& log) {
  if (auto it = chunks_.find(clip.name()); it != chunks_.end()) return it->second;
  Mix_Chunk* c = clip.file().empty() ? nullptr : Mix_LoadWAV(clip.file().c_str());
  if (!c && !clip.file().empty())
    log.error("sound " + clip.file().string() + " skipped: " + Mix_GetError());
  chunks_[clip.name()] = c;
  return c;
}

std::size_t mixer_sounds::decoded_bytes() const {
  std::size_t n = 0;
  for (const auto& [name, chunk] : chunks_)
    if (chunk) n += static_cast<const Mix_Chunk*>(chunk)->alen;
  return n;
}

void mixer_sounds::stop_music() {
  if (!music_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(static_cast<Mix_Music*>(music_));
  music_ = nullptr;
  started_.erase(music_source_);
}

void mixer_sounds::start(std::uint64_t source, const audio_clip& clip, bool loop, float volume,
                         logger& log) {
  if (!open_) return;
  if (loop) {
    stop_music();
    if (clip.file().empty()) return;
    // Read without its name, SDL_mixer tells the format by the content: the browser build's Ogg
    // music keeps the name the game asks for.
    SDL_RWops* file = SDL_RWFromFile(clip.file().c_str(), "rb");
    auto* music = file ? Mix_LoadMUS_RW(file, 1) : nullptr;
    if (!music) {
      log.error_once("music " + clip.file().string(),
                     "music " + clip.file().string() + " skipped: " + Mix_GetError());
      return;
    }
    Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
    if (Mix_PlayMusic(music, -1) < 0) {
      Mix_FreeMusic(music);
      return;
    }
    music_ = music;
    music_source_ = source;
    started_[source] = clip.name();
    return;
  }
  auto* chunk = static_cast<Mix_Chunk*>(chunk_of(clip, log));
  if (!chunk) return;
  const int ch = channels_.of(source);
  Mix_Volume(ch, static_cast<int>(volume * MIX_MAX_VOLUME));
  if (Mix_PlayChannel(ch, chunk, 0) < 0) return;
  // Sources share the channels; a source that started on this one is cut off by this clip.
  for (const auto other : channels_.sources_on(ch)) started_.erase(other);
  started_[source] = clip.name();
}

std::string mixer_sounds::playing(std::uint64_t source) const {
  const auto clip = started_.find(source);
  if (clip == started_.end()) return {};
  if (music_ && source == music_source_) return Mix_PlayingMusic() != 0 ? clip->second : "";
  const auto ch = channels_.find(source);
  return ch && Mix_Playing(*ch) != 0 ? clip->second : std::string();
}

void mixer_sounds::stop_effects() {
  if (open_) Mix_HaltChannel(-1);
}

bool mixer_sounds::busy() const {
  return open_ && (Mix_Playing(-1) > 0 || (music_ && Mix_PlayingMusic() != 0));
}

void mixer_sounds::stop(std::uint64_t source) {
  if (!open_) return;
  if (music_ && source == music_source_) {
    stop_music();
    return;
  }
  if (auto ch = channels_.find(source)) Mix_HaltChannel(*ch);
}

}  // namespace engine
