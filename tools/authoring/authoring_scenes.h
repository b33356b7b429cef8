#pragma once

#include "engine/fwd.h"

// The authoring scenes, beside the game's: INPUT_SAMPLE (the single-question form), TEMP_TEST (the
// diagnostic fetch) and READ_FILE (the question list converter), with their classes.
class authoring_scenes {
 public:
  static void install(engine::app& a);
};
