/*
 * Passes an animation's marked moments on to the mission code: one hides the caught garbage
 * directly, the other raises a shared notification that GarbageController and LevelComplete listen
 * to.
 */
#include "game/mission/AnimationHandler.h"

#include "game/core/GameController.h"
#include "game/mission/GarbageController.h"

namespace game {

AnimationHandler::AnimationHandler() {
  bind_operation("DestroyGarbageItems", &AnimationHandler::DestroyGarbageItems);
  bind_operation("AnimationComplete", &AnimationHandler::AnimationComplete);
}

void AnimationHandler::start() {
  // Registering replaces the previous handler, and LevelComplete restarts the animator of
  // whichever is registered.
  if (isRegister) GameController::Instance()->ref_AnimationHandler = this;
}

void AnimationHandler::DestroyGarbageItems() {
  garbageController->DestroyGarbage();
}

void AnimationHandler::AnimationComplete() {
  loadGarbageAnimationEnd.raise();
}

}  // namespace game
