#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/platform_info.h"

namespace engine {

class audio_clip;

// A request to the system's share sheet.
struct share_request {
  std::filesystem::path file;
  std::string subject;
  std::string text;
};

// Where a share reached the player: the system's share sheet, the clipboard (where there is no
// sheet, which the player does not see happen), or nowhere.
enum class share_outcome { sheet, clipboard, none };

// What the engine asks of the platform it runs on: the device, the browser, the share sheet,
// quitting, the audio device and a screen reader. The headless back-end records every request; the
// SDL back-end carries them out.
class platform_services {
 public:
  virtual ~platform_services() = default;

  platform_info& device() { return device_; }
  const platform_info& device() const { return device_; }

  virtual void open_url(const std::string& url) = 0;
  virtual share_outcome share(const share_request& request) = 0;
  // The address the game is played at, which sharing sends: a browser page's own. Empty for an
  // installed app, whose store page is sent instead.
  virtual std::string own_address() const { return {}; }
  virtual void request_quit() = 0;
  virtual bool quit_requested() const = 0;
  // Whether the app can end itself: a browser page cannot close its own tab, so it offers no way
  // out.
  virtual bool can_quit() const { return true; }
  // The web addresses that turned out not to open since the last call (no browser to open them),
  // oldest first, each once; asked at every frame, so that the player hears of it.
  virtual std::vector<std::string> take_unopened() { return {}; }

  // Audio: each source plays one clip at a time.
  virtual void audio_start(std::uint64_t source, const audio_clip& clip, bool loop,
                           float volume) = 0;
  virtual void audio_stop(std::uint64_t source) = 0;

  // Says what changed on the screen to a screen reader, politely, after what it is reading (a
  // right answer, the time left, a notice). The headless back-end records it, a page reads it
  // out; a window has no reader to tell.
  virtual void announce(const std::string& text) = 0;

 protected:
  platform_info device_;
};

}  // namespace engine
