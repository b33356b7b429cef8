#pragma once

#include "engine/fwd.h"

class sound_manager;

// Builds the persistent shell object: sound_manager with its two audio sources (music first,
// effects second) and the shared message, credit and hint panels. The launch scene carries it, and
// so does every other scene, so that each can also be opened on its own; a later copy removes
// itself.
class shell_object {
 public:
  static sound_manager& build(engine::scene& s);
};
