#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// Shows the cutscene on the first mission and the play objects on every other one, when the
// gameplay scene is created.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class CutSceneChecker : public engine::Behaviour {
 public:
  // Name fixed: scripts and the wiring read it (docs/game-core.md, fixed names).
  engine::Ref<engine::GameObject> allMaterial{this, "allMaterial"};
  engine::Ref<engine::GameObject> cuttScene{this, "cuttScene"};

  void awake() override;
};

}  // namespace game
