#pragma once

#include "game/sim/SceneLookups.h"

namespace game {

struct SceneAssets;

// The lookups that need the game's own behaviour types: the ButtonId names, the garage's
// current truck and the current destination; and the loaded town's roads.
class GameLookups {
 public:
  static void install(game::SceneLookups& lookups, const SceneAssets& assets);
};

}  // namespace game
