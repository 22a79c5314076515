#include "game/mission/TriggerHandler.h"

#include "game/core/GameController.h"
#include "game/mission/LevelComplete.h"

namespace game {

void TriggerHandler::start() {
  anim = progresBarAnimatorReference->get_component<engine::Animator>();
}

void TriggerHandler::on_trigger_enter(engine::Component& other) {
  if (other.game_object().compare_tag("Truck")) PickGarbage();
}

void TriggerHandler::PickGarbage() {
  if (arrived_) return;
  arrived_ = true;
  // The event carries no data, so the kind and the unloading scene must be in place before it
  // is raised.
  LevelComplete& level = *GameController::Instance()->ref_LevelComplete;
  if (animationType == AnimationType::ExitGarbage) {
    level.animationType = LevelComplete::GarbageAnimationType::ExitGarbage;
    level.garbageExitTruckContainer = garbageExitAnimContainer;
  } else if (animationType == AnimationType::PickGarbage) {
    level.animationType = LevelComplete::GarbageAnimationType::PickGarbage;
  }
  PickDestination.raise();
  anim->play("GarbageOutAnimation");
}

}  // namespace game
