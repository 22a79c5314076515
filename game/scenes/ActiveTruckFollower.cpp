/*
 * Points this object's chase camera at the selected truck when its target differs, tagging that
 * truck Player; with no selected truck nothing changes.
 */
#include "game/scenes/ActiveTruckFollower.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/mission/TruckSelection.h"

namespace game {

void ActiveTruckFollower::update() {
  engine::GameObject* truck = selection->activePlayer.get_if();
  if (!truck) return;
  auto* chase = game_object().get_component<engine::ChaseCamera>();
  if (chase && chase->target.raw() != truck) {
    chase->set_target(*truck);
    truck->set_tag("Player");
  }
}

}  // namespace game
