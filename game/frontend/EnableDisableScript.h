#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/OperationBinding.h"

namespace game {

// Runs configured calls each time its object is activated or deactivated (showing a panel can
// show an advert, hiding it can hide the advert again). Each call is a target behaviour, one of
// its bound operations and a fixed argument; a failing call does not stop the next.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class EnableDisableScript : public engine::Behaviour {
 public:
  std::vector<engine::OperationBinding> whenIEnable;
  std::vector<engine::OperationBinding> whenIDisable;

  void on_enable() override;
  void on_disable() override;
};

}  // namespace game
