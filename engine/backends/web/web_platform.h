#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/backends/sdl/mixer_sounds.h"
#include "engine/backends/web/browser_fetch.h"
#include "engine/backends/web/later_assets.h"
#include "engine/backends/web/mixer_rest.h"
#include "engine/backends/web/page_music.h"
#include "engine/platform/recording_platform.h"

namespace engine {

class logger;

// The platform of a browser page: web addresses open in a new tab, sharing goes through the Web
// Share API (with the picture where the browser takes files) or, where there is none, puts the
// message on the clipboard. Both are called inside the tap's own event, so the browser lets them
// through. Nothing sounds before the player's first tap (browsers hold a page's sound until
// then). The looping clip, the music, plays through the page's own media element, which the
// browser decodes and plays off the main thread (page_music); the effects through SDL_mixer on
// the page's Web Audio, which mixes on the main thread, and so runs only while an effect sounds
// (mixer_rest). Music the media element cannot play goes to SDL_mixer too, streamed from its
// file. Both rest while the page is hidden. Every request is also kept, as the headless platform
// keeps them (recording_platform). The assets that are not in the first download (the build's
// list in `later_list`) are fetched as they are wanted; the sounds only from the player's first
// tap, which is when a page may play them: a sound started before its file came starts when it
// comes (an effect only if that is soon enough to belong to what the player did).
class web_platform : public recording_platform {
 public:
  // Lines go to `log` until log_to names the app's log. `assets_root` is the first asset folder,
  // where the later files are put.
  web_platform(logger& log, const std::filesystem::path& assets_root,
               const std::string& later_list);

  void audio_start(std::uint64_t source, const audio_clip& clip, bool loop, float volume) override;
  void audio_stop(std::uint64_t source) override;

  // A page cannot close its own tab.
  bool can_quit() const override { return false; }
  // The page's address, without its fragment: what a friend opens to play.
  std::string own_address() const override;

  // At a tap: lets the page's sound start (browsers keep it silent until the player acts).
  void wake_audio();
  // Once a frame: the mixer's device runs only while the mixer has something to play, and a
  // track the media element could not play after all goes to the mixer.
  void settle_audio();
  // The later files, or null when the build lists none.
  later_assets* assets() { return later_ && later_->size() ? later_.get() : nullptr; }

 private:
  void open_web_address(const std::string& url) override;
  share_outcome carry_out_share(const share_request& request) override;
  // In the page's live region (page_reader).
  void read_out(const std::string& text) override;
  // A sound file came (or could not be had): the sounds waiting for it start.
  void sound_came(const std::string& relative, bool ok, const std::string& why);
  std::string relative_of(const audio_clip& clip) const;
  // Plays a clip whose file is here.
  void play_now(std::uint64_t source, const audio_clip& clip, bool loop, float volume);
  void stop_element_music();

  mixer_sounds sounds_;
  page_music music_;
  mixer_rest rest_;
  // The source whose track is on the media element (0: none), and the track, for the mixer to
  // take over should the element fail to play it.
  std::uint64_t element_source_ = 0;
  std::unique_ptr<audio_clip> element_clip_;
  float element_volume_ = 1;
  browser_fetch fetch_;
  std::unique_ptr<later_assets> later_;
  bool audio_awake_ = false;
  // Sounds started before their file came, by source.
  struct waiting_sound {
    audio_clip clip;
    bool loop;
    float volume;
    double asked_at;  // emscripten_get_now, ms
  };
  std::map<std::uint64_t, waiting_sound> waiting_;
};

}  // namespace engine
