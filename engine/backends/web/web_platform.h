#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/platform_services.h"

namespace engine {

class logger;

// The platform of a browser page: web addresses open in a new tab, sharing goes through the Web
// Share API (with the picture where the browser takes files) or, where there is none, puts the
// message on the clipboard; sounds play through SDL_mixer on the page's Web Audio, which the
// browser starts only at the player's first tap. Both of the first are called inside the tap's
// own event, so the browser lets them through. The looping clip, the music, is streamed from its
// file rather than decoded whole. Every request is also kept, as the headless platform keeps
// them.
class web_platform : public platform_services {
 public:
  explicit web_platform(logger& log);
  ~web_platform() override;

  void open_url(const std::string& url) override;
  void share(const share_request& request) override;
  void request_quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }
  void audio_start(std::uint64_t source, const audio_clip& clip, bool loop, float volume) override;
  void audio_stop(std::uint64_t source) override;

  // At a tap: lets the page's sound start (browsers keep it silent until the player acts).
  void wake_audio();
  // Where the platform's lines go from now on (the app's log, once there is an app).
  void log_to(logger& log) { log_ = &log; }

  std::vector<std::string> opened_urls;
  std::vector<share_request> shares;

 private:
  int channel_of(std::uint64_t source);
  void* chunk_of(const audio_clip& clip);
  void stop_music();

  logger* log_;
  bool quit_ = false;
  bool audio_ok_ = false;
  std::map<std::uint64_t, int> channels_;
  std::map<std::string, void*> chunks_;
  void* music_ = nullptr;  // the looping clip, streamed (a Mix_Music)
  std::uint64_t music_source_ = 0;
};

}  // namespace engine
