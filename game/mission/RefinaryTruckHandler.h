#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Sits in an unloading scene whose children are the truck models in garage order, and shows the
// model of the truck the player drives.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class RefinaryTruckHandler : public engine::Behaviour {
 public:
  void on_enable() override;
};

}  // namespace game
