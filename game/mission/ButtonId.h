#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/core/RunState.h"

namespace game {

// Turns a press of the button on its own object into the process-wide, named notification
// ButtonId::buttonAction, so a handler can act on "Rate" or "Later" without a reference to the
// button.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class ButtonId : public engine::Behaviour, public runstate::ButtonId {
 public:
  void start() override;

  std::string buttonName;
};

}  // namespace game
