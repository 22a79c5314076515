#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// Turns a truck's guidance arrow every frame so that it points at its target, the destination
// being driven to.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class ArrowMove : public engine::Behaviour {
 public:
  void awake() override;
  void update() override;

  void ChangeTarget(engine::GameObject& object2);

  // Until the destination sequence hands over a destination, the creation step's pick or the
  // scene's own setting.
  engine::Ref<engine::GameObject> target{this, "target", true};
};

}  // namespace game
