#pragma once

#include "game/sim/SceneLookups.h"

// The lookups of the tools that need the game's own behaviour types (which the tools' module
// does not link): the ButtonId names, the garage's current truck and the current destination.
class GameLookups {
 public:
  static void install(game::SceneLookups& lookups);
};
