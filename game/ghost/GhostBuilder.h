#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/mission/TimeCounter2.h"

namespace game {

class GhostRecorder;
class GhostTruck;

// Puts the ghost's two pieces into the gameplay scene: the recorder of this run and the
// translucent truck that drives the best one.
class GhostBuilder {
 public:
  struct Built {
    GhostRecorder* recorder;
    GhostTruck* ghost;
  };
  static Built build(engine::Scene& scene, TimeCounter2& countdown,
                     engine::GameObject& completePanel);
  // The ghost's colour: a pale blue, mostly see-through.
  static constexpr engine::Color kColour{0.6f, 0.85f, 1.0f, 0.5f};
};

}  // namespace game
