#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// An empty behaviour base; SingletonPro<T> derives from it.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class ROL : public engine::Behaviour {};

}  // namespace game
