/*
 * Binds the NextLevel operation and loads the menu scene directly when it is called.
 */
#include "game/mission/LevelManager.h"

#include "engine/core/Engine.h"

namespace game {

LevelManager::LevelManager() {
  bind_operation("NextLevel", &LevelManager::NextLevel);
}

void LevelManager::NextLevel() {
  engine::Engine::current().load_scene("MainMenu");
}

}  // namespace game
