#pragma once

#include "engine/core/Scene.h"
#include "game/scenes/SceneAssets.h"

namespace game {

// "GamePlay": the town with its civilians, the three trucks (one is activated for the mission),
// the ten missions' start poses and content roots with their destinations, bins, loading poses
// and cameras, the disposal site's unloading scene, the first mission's cutscene, the HUD with
// the chosen steering scheme's controls, and the briefing, objective, completion, rating,
// failure and pause panels.
class GamePlayScene {
 public:
  static void build(engine::Scene& scene, const SceneAssets& assets);
};

}  // namespace game
