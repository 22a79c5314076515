#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/RunState.h"

namespace game {

class GarbageController;

// Sits beside the animator of a loading or unloading scene; the animation's marked moments call
// it. The truck's loading handler registers itself in the registry (the destination sequence
// restarts that one's animation at every collection point); a handler in an unloading scene is
// set not to, so the truck's stays registered.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class AnimationHandler : public engine::Behaviour, public runstate::AnimationHandler {
 public:
  AnimationHandler();

  void start() override;

  // The loading animation's marked moment: hides the garbage caught in the truck.
  void DestroyGarbageItems();
  // The end of a loading or unloading animation: raises loadGarbageAnimationEnd.
  void AnimationComplete();

  bool isRegister = true;
  // Only the truck's loading handler needs it.
  engine::Ref<GarbageController> garbageController{this, "garbageController", true};
};

}  // namespace game
