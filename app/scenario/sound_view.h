#pragma once

#include <vector>

#include "engine/fwd.h"

namespace scenario {

// Where a game plays its sounds, as `expect sound`, `expect sound-count` and `expect music` read
// them: the source of the effects, the source of the music (either may be missing), and the clip
// of each effect by its number.
struct sound_view {
  const engine::audio_source* effects = nullptr;
  const engine::audio_source* music = nullptr;
  std::vector<const engine::audio_clip*> effect_clips;
};

}  // namespace scenario
