#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

// Sits on every garbage item: whenever the item (or a parent) is deactivated it goes back to the
// local pose it had at its first frame, ready for the next loading scene.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class GarbageItemPos : public engine::Behaviour {
 public:
  void start() override;
  void on_disable() override;

 private:
  engine::Vec3 startPos{0.0f};
  engine::Quat rot = engine::identity_quat();
  bool recorded_ = false;
};

}  // namespace game
