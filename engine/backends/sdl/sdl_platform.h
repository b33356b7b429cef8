#pragma once

#include <string>

#include "engine/backends/sdl/mixer_sounds.h"
#include "engine/platform/recording_platform.h"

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

  void audio_start(std::uint64_t source, const audio_clip& clip, bool loop, float volume) override;
  void audio_stop(std::uint64_t source) override;

  bool has_audio() const { return sounds_.is_open(); }
  // The name of the clip a source is playing now; empty when it is silent.
  std::string playing(std::uint64_t source) const { return sounds_.playing(source); }
  // Bytes of decoded sound held for the effects; the music is streamed (mixer_sounds).
  std::size_t decoded_sound_bytes() const { return sounds_.decoded_bytes(); }
  // Tell the platform that a window exists (the clipboard needs one).
  void set_windowed(bool on) { windowed_ = on; }

 private:
  void open_web_address(const std::string& url) override;
  void carry_out_share(const share_request& request) override;
  void launch_opener(const std::string& target);

  bool windowed_ = false;
  mixer_sounds sounds_;
};

}  // namespace engine
