#pragma once

#include "engine/core/Scene.h"
#include "game/scenes/SceneAssets.h"

namespace game {

// "MainMenu": the main menu, the garage with its three trucks on show, the mission selection,
// the settings screen, the exit panel and the loading screen, every control bound to the
// operation it stands for. Each screen has its own builder in MenuScene.cpp; build makes the
// screens' roots first, since every screen's controls open or hide the others.
class MenuScene {
 public:
  static void build(engine::Scene& scene, const SceneAssets& assets);
};

}  // namespace game
