#pragma once

#include "game/sim/SceneLookups.h"

namespace game {

// The lookups that need the game's own behaviour types: the ButtonId names, the garage's
// current truck and the current destination.
class GameLookups {
 public:
  static void install(game::SceneLookups& lookups);
};

}  // namespace game
