#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// Activates, in the gameplay scene, the truck chosen in the garage, holds it still until the
// briefing releases it, points the minimap at it and shows its guidance arrow a second later.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class TruckSelection : public engine::Behaviour {
 public:
  static constexpr double kArrowDelay = 1.0;  // seconds of game time after activation

  TruckSelection();

  void on_enable() override;

  // Shows the active truck's guidance arrow.
  void EnableArrow();

  // The truck activated for this mission; written only here.
  engine::Ref<engine::GameObject> activePlayer{this, "activePlayer", true};
  // Its children are the trucks in garage order.
  engine::Ref<engine::GameObject> player{this, "player"};
  // One guidance arrow per truck, in garage order.
  engine::RefList<engine::GameObject> arrow{this, "arrow"};

 private:
  int playerNumber = 0;
};

}  // namespace game
