#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/sound_channels.h"

namespace engine {

class audio_clip;
class logger;

// The sounds of a platform through SDL_mixer, on the desktop and in the browser alike: an effect
// is decoded once and kept, and plays on its source's channel; the looping clip, the music, is
// streamed from its file on the mixer's one music stream (decoded whole, the background track
// alone took 35 MB; a browser plays its music on the page's media element where it can). Until
// open succeeds every call is silent.
class mixer_sounds {
 public:
  mixer_sounds() = default;
  ~mixer_sounds();
  mixer_sounds(const mixer_sounds&) = delete;
  mixer_sounds& operator=(const mixer_sounds&) = delete;

  // Opens the audio device with a buffer of `buffer_frames`; false, with SDL's reason in `why`,
  // when there is none.
  bool open(int buffer_frames, std::string& why);
  bool is_open() const { return open_; }

  // A clip that cannot be read is logged to `log` and skipped.
  void start(std::uint64_t source, const audio_clip& clip, bool loop, float volume, logger& log);
  void stop(std::uint64_t source);
  // The name of the clip a source is playing now; empty when it is silent.
  std::string playing(std::uint64_t source) const;
  // Whether any clip, an effect or the music, is sounding now.
  bool busy() const;
  // Stops the music, or every effect, whichever source started them.
  void stop_music();
  void stop_effects();
  // Bytes of decoded sound held for the effects.
  std::size_t decoded_bytes() const;

 private:
  void* chunk_of(const audio_clip& clip, logger& log);

  bool open_ = false;
  sound_channels channels_;
  std::map<std::string, void*> chunks_;           // decoded effects by clip name (Mix_Chunk)
  void* music_ = nullptr;                         // the streamed looping clip (a Mix_Music)
  std::uint64_t music_source_ = 0;                // the source playing it
  std::map<std::uint64_t, std::string> started_;  // the clip each source was last started with
};

}  // namespace engine
