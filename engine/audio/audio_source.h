#pragma once

#include <map>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// Plays one clip at a time on its object; a new clip replaces the one before.
class audio_source : public component {
 public:
  SC_COMPONENT(audio_source)
  void describe(field_list& f) override;

  std::shared_ptr<audio_clip> clip;
  bool loop = false;
  float volume = 1;

  void play();
  void stop();
  bool is_playing() const { return playing_; }
  // How often each clip has been started on this source.
  int start_count(const audio_clip* c) const;

 protected:
  void on_destroy() override;

 private:
  bool playing_ = false;
  std::map<const audio_clip*, int> starts_;
};

}  // namespace engine
