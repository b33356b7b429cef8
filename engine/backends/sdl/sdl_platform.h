#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/platform/recording_platform.h"
#include "engine/platform/sound_channels.h"

namespace engine {

class logger;

// The desktop platform: sounds through SDL_mixer (silent, with one log line, when there is no
// sound device), web addresses opened in the system browser, a share sheet that puts the text on
// the clipboard and opens the shared file's folder, and quitting. Every request is also kept, as
// the headless platform keeps them (recording_platform).
class sdl_platform : public recording_platform {
 public:
  // Lines go to `log` until log_to names the app's log.
  explicit sdl_platform(logger& log);
  ~sdl_platform() override;

  void audio_start(std::uint64_t source, const audio_clip& clip, bool loop, float volume) override;
  void audio_stop(std::uint64_t source) override;

  bool has_audio() const { return audio_ok_; }
  // The name of the clip a source is playing now; empty when it is silent.
  std::string playing(std::uint64_t source) const;
  // Bytes of decoded sound held for the effects. A looping clip (the music) is streamed from its
  // file instead: decoded whole, the background track alone took 35 MB.
  std::size_t decoded_sound_bytes() const;
  // Tell the platform that a window exists (the clipboard needs one).
  void set_windowed(bool on) { windowed_ = on; }

 private:
  void open_web_address(const std::string& url) override;
  void carry_out_share(const share_request& request) override;
  void* chunk_of(const audio_clip& clip);
  void stop_music();
  void launch_opener(const std::string& target);

  bool audio_ok_ = false;
  bool windowed_ = false;
  sound_channels channels_;
  std::map<std::string, void*> chunks_;
  void* music_ = nullptr;                         // the streamed looping clip (a Mix_Music)
  std::uint64_t music_source_ = 0;                // the source playing it
  std::map<std::uint64_t, std::string> started_;  // the clip each source was last started with
};

}  // namespace engine
