#include "engine/backends/headless/headless_platform.h"

#include "engine/audio/audio_clip.h"

namespace engine {

void headless_platform::audio_start(std::uint64_t source, const audio_clip& clip, bool, float) {
  playing[source] = clip.name();
}

void headless_platform::audio_stop(std::uint64_t source) {
  playing.erase(source);
}

}  // namespace engine
