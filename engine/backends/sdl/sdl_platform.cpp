#include "engine/backends/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/backends/sdl/quiet_stderr.h"
#include "engine/core/logger.h"

extern char** environ;

namespace engine {

sdl_platform::sdl_platform(logger& log) : recording_platform(log) {
  std::string why;
  {
    // Without a sound card ALSA prints a screenful about each device SDL tries; the one line
    // below says all the player needs.
    quiet_stderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      why = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      audio_ok_ = true;
    }
  }
  if (!audio_ok_) {
    log.info("no sound device, playing silently: " + why);
    return;
  }
  Mix_AllocateChannels(sound_channels::count);
}

sdl_platform::~sdl_platform() {
  if (!audio_ok_) return;
  stop_music();
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sdl_platform::launch_opener(const std::string& target) {
  // The address goes to xdg-open as one argument; no shell ever sees it.
  pid_t pid;
  const char* argv[] = {"xdg-open", target.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&pid, "xdg-open", &actions, nullptr, const_cast<char* const*>(argv), environ) ==
      0) {
    int status;
    waitpid(pid, &status, WNOHANG);
  } else {
    log().info("cannot open " + target + ": xdg-open is not available");
  }
  posix_spawn_file_actions_destroy(&actions);
}

void sdl_platform::open_web_address(const std::string& url) {
  launch_opener(url);
}

void sdl_platform::carry_out_share(const share_request& request) {
  // A desktop has no share sheet: the message goes on the clipboard and the picture's folder opens.
  const std::string message = request.subject + "\n" + request.text;
  if (windowed_) SDL_SetClipboardText(message.c_str());
  log().info("shared: \"" + request.subject + "\" with " + request.file.filename().string() +
             (windowed_ ? " (the text is on the clipboard)" : ""));
  launch_opener(request.file.parent_path().string());
}

void* sdl_platform::chunk_of(const audio_clip& clip) {
  if (auto it = chunks_.find(clip.name()); it != chunks_.end()) return it->second;
  Mix_Chunk* c = clip.file().empty() ? nullptr : Mix_LoadWAV(clip.file().c_str());
  if (!c && !clip.file().empty())
    log().error("sound " + clip.file().string() + " skipped: " + Mix_GetError());
  chunks_[clip.name()] = c;
  return c;
}

std::size_t sdl_platform::decoded_sound_bytes() const {
  std::size_t n = 0;
  for (const auto& [name, chunk] : chunks_)
    if (chunk) n += static_cast<const Mix_Chunk*>(chunk)->alen;
  return n;
}

void sdl_platform::stop_music() {
  if (!music_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(static_cast<Mix_Music*>(music_));
  music_ = nullptr;
  started_.erase(music_source_);
}

void sdl_platform::audio_start(std::uint64_t source, const audio_clip& clip, bool loop,
                               float volume) {
  if (!audio_ok_) return;
  if (loop) {
    // A looping clip is the music: streamed from its file on SDL_mixer's one music stream.
    stop_music();
    if (clip.file().empty()) return;
    auto* mus = Mix_LoadMUS(clip.file().c_str());
    if (!mus) {
      log().error_once("music " + clip.file().string(),
                       "music " + clip.file().string() + " skipped: " + Mix_GetError());
      return;
    }
    Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
    if (Mix_PlayMusic(mus, -1) < 0) {
      Mix_FreeMusic(mus);
      return;
    }
    music_ = mus;
    music_source_ = source;
    started_[source] = clip.name();
    return;
  }
  auto* chunk = static_cast<Mix_Chunk*>(chunk_of(clip));
  if (!chunk) return;
  const int ch = channels_.of(source);
  Mix_Volume(ch, static_cast<int>(volume * MIX_MAX_VOLUME));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return;
  // Sources share the eight channels; a source that started on this one is cut off by this clip.
  for (const auto other : channels_.sources_on(ch)) started_.erase(other);
  started_[source] = clip.name();
}

std::string sdl_platform::playing(std::uint64_t source) const {
  const auto clip = started_.find(source);
  if (clip == started_.end()) return {};
  if (music_ && source == music_source_) return Mix_PlayingMusic() != 0 ? clip->second : "";
  const auto ch = channels_.find(source);
  return ch && Mix_Playing(*ch) != 0 ? clip->second : std::string();
}

void sdl_platform::audio_stop(std::uint64_t source) {
  if (!audio_ok_) return;
  if (music_ && source == music_source_) {
    stop_music();
    return;
  }
  if (auto ch = channels_.find(source)) Mix_HaltChannel(*ch);
}

}  // namespace engine
