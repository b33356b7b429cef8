#include "engine/audio/audio_source.h"

#include "engine/core/logger.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"

namespace engine {

void audio_source::describe(field_list& f) {
  f.add("clip", clip);
  f.add("loop", loop);
  f.add("volume", volume);
  f.add("playing", playing_);
}

void audio_source::play() {
  // A source whose object is on its way out makes no sound: nothing would stop it (a copy of a
  // kept object goes before its sources wake, so they never hear on_destroy).
  if (!clip || object().pending_destroy()) return;
  auto* platform = service<platform_services>();
  if (!platform) {
    object().world().log().error_once("audio_source.platform",
                                      "sounds are silent: the app offers no platform to play them");
    return;
  }
  playing_ = true;
  ++starts_[clip.get()];
  platform->audio_start(id(), *clip, loop, volume);
}

void audio_source::stop() {
  if (auto* platform = service<platform_services>(); playing_ && platform)
    platform->audio_stop(id());
  playing_ = false;
}

int audio_source::start_count(const audio_clip* c) const {
  auto it = starts_.find(c);
  return it == starts_.end() ? 0 : it->second;
}

void audio_source::on_destroy() {
  stop();
}

}  // namespace engine
