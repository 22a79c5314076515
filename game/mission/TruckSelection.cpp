#include "game/mission/TruckSelection.h"

#include "engine/core/Engine.h"
#include "engine/minimap/Minimap.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameController.h"
#include "game/core/SavedProgress.h"
#include "game/mission/Require.h"

namespace game {

TruckSelection::TruckSelection() {
  bind_operation("EnableArrow", &TruckSelection::EnableArrow);
}

void TruckSelection::on_enable() {
  GameController::Instance()->ref_TruckSelection = this;
  playerNumber = SavedProgress::truck_selected();
  invoke("EnableArrow", kArrowDelay);
  activePlayer = &require(player->child(static_cast<std::size_t>(playerNumber)), *this,
                          "player.child(TruckSelected)");
  activePlayer->set_active(true);
  // Held completely until the briefing lifts every constraint.
  require(activePlayer->get_component<engine::RigidBody>(), *this, "activePlayer.RigidBody")
      .set_constraints(engine::RigidbodyConstraints::FreezeAll);
  // The map may still be hidden at this point of the scene's start; it follows the truck anyway.
  engine::Engine::current().find_object_of_type<engine::Minimap>(true)->set_target(*activePlayer);
}

void TruckSelection::EnableArrow() {
  arrow.at(static_cast<std::size_t>(playerNumber))->set_active(true);
}

}  // namespace game
