#pragma once

#include <string>

#include "engine/backends/sdl/mixer_sounds.h"
#include "engine/platform/recording_platform.h"

namespace engine {

class logger;

// The platform of a browser page: web addresses open in a new tab, sharing goes through the Web
// Share API (with the picture where the browser takes files) or, where there is none, puts the
// message on the clipboard; sounds play through SDL_mixer on the page's Web Audio, which the
// browser starts only at the player's first tap. Both of the first are called inside the tap's
// own event, so the browser lets them through. The looping clip, the music, is streamed from its
// file rather than decoded whole. Every request is also kept, as the headless platform keeps
// them (recording_platform).
class web_platform : public recording_platform {
 public:
  // Lines go to `log` until log_to names the app's log.
  explicit web_platform(logger& log);

  void audio_start(std::uint64_t source, const audio_clip& clip, bool loop, float volume) override;
  void audio_stop(std::uint64_t source) override;

  // A page cannot close its own tab.
  bool can_quit() const override { return false; }
  // The page's address, without its fragment: what a friend opens to play.
  std::string own_address() const override;

  // At a tap: lets the page's sound start (browsers keep it silent until the player acts).
  void wake_audio();

 private:
  void open_web_address(const std::string& url) override;
  share_outcome carry_out_share(const share_request& request) override;
  // In the page's live region (page_reader).
  void read_out(const std::string& text) override;

  mixer_sounds sounds_;
};

}  // namespace engine
