#pragma once

#include "engine/core/Scene.h"
#include "game/scenes/SceneAssets.h"

namespace game {

// The first scene: the title, the advertising plug-in (kept for the whole run) and the consent
// question, which leads on to "MainMenu".
class StartupScene {
 public:
  static void build(engine::Scene& scene, const SceneAssets& assets);
};

}  // namespace game
