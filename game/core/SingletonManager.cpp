#include "game/core/SingletonManager.h"

#include "engine/core/Engine.h"

namespace game {

engine::GameObject& SingletonManager::gameobject() {
  if (!_gameobject.alive()) {
    // Made directly among the kept objects, so it survives scene loads from its first frame on,
    // even when asked for before any scene has been loaded.
    _gameobject = engine::Engine::current().persistent_scene().create(kHolderName);
  }
  return *_gameobject;
}

}  // namespace game
