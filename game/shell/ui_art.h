#pragma once

#include <memory>
#include <string>

#include "engine/fwd.h"

// The interface's own sprites, drawn in code into one atlas texture: the coin, the clock, the life
// icon, the lock mark, the music switch's two faces and the share picture. They are crisp at any
// size the scenes use because they are drawn at 256 pixels.
class ui_art {
 public:
  // The sprite by name ("coin", "clock", "life", "lock", "music_on", "music_off", "share"); the
  // atlas is drawn once and kept in the resources.
  static std::shared_ptr<engine::sprite> get(engine::resources& res, const std::string& name);
};
