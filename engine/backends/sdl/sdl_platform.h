#pragma once

#include <string>
#include <vector>

#include "engine/backends/sdl/mixer_sounds.h"
#include "engine/platform/recording_platform.h"

namespace engine {

class logger;

// The desktop platform: sounds through SDL_mixer (silent, with one log line, when there is no
// sound device), web addresses opened in the system browser through xdg-open (whose end is
// awaited at each frame, so that no opener is left defunct and an address it could not open, as
// on a machine without a browser, is said), a share sheet that puts the text on the clipboard and
// opens the shared file's folder, and quitting. Every request is also kept, as
// the headless platform keeps them (recording_platform).
class sdl_platform : public recording_platform {
 public:
  // Lines go to `log` until log_to names the app's log.
  explicit sdl_platform(logger& log);
  ~sdl_platform() override;

  std::vector<std::string> take_unopened() override;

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
  share_outcome carry_out_share(const share_request& request) override;
  // `web`: the target is a web address, whose failure the player hears of.
  void launch_opener(const std::string& target, bool web);
  // Reaps the openers that have ended; a web address one of them could not open is noted.
  void reap_openers();

  struct opener {
    int pid;
    std::string target;
    bool web;
  };
  std::vector<opener> openers_;
  std::vector<std::string> unopened_;
  bool windowed_ = false;
  mixer_sounds sounds_;
};

}  // namespace engine
