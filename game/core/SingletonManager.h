#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// Owns nothing; finds or makes the one scene object, kept across scene loads, that every
// Singleton2<T> instance is attached to.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class SingletonManager {
 public:
  static constexpr const char* kHolderName = "-SingletonManager";

  // The holder; created (in the kept-objects scene) when it does not exist by the liveness test.
  static engine::GameObject& gameobject();

 private:
  static inline engine::Ref<engine::GameObject> _gameobject;
};

}  // namespace game
