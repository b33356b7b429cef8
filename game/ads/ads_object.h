#pragma once

#include "engine/fwd.h"

class admob_ads_manager;

// Builds the object that carries the ads manager, with the identifiers of the settings. Every
// scene carries one; a later copy removes itself.
class ads_object {
 public:
  static admob_ads_manager& build(engine::scene& s);
};
