#pragma once

#include "engine/fwd.h"

// Registers every class and scene of the game on an app: what the game binary and the scenario
// runner do first.
void install_game(engine::app& a);
