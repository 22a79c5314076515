#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// Shows the cutscene on the first mission and the play objects on every other one, when the
// gameplay scene is created.
class CutSceneChecker : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> allMaterial{this, "allMaterial"};
  engine::Ref<engine::GameObject> cuttScene{this, "cuttScene"};

  void awake() override;
};

}  // namespace game
