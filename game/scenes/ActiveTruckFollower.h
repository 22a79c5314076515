#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ChaseCamera;
}

namespace game {

class TruckSelection;

// Points the chase camera at the truck the mission activated, and tags that truck "Player" so
// the renderer centres its shadows on it.
class ActiveTruckFollower : public engine::Behaviour {
 public:
  engine::Ref<TruckSelection> selection{this, "selection"};
  void update() override;
};

}  // namespace game
