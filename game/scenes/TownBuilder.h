#pragma once

#include <vector>

#include "engine/core/Scene.h"
#include "game/town/TownLayout.h"

namespace game {

// Turns a TownLayout into scene objects: drawn roads, junctions, blocks, buildings, street
// furniture, parked cars and the disposal site, each static and merged by the renderer, with
// static colliders on everything a truck can hit (tagged "HitAble") and the ground the truck
// drives on.
class TownBuilder {
 public:
  struct Result {
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> hit_able;
  };
  static Result build(engine::Scene& scene, const TownLayout& town);
};

}  // namespace game
