#pragma once

#include "game/core/Singleton.h"
#include "game/core/SingletonRules.h"

namespace game {

// Singleton<T> confined to its scene: the first live instance is registered, later ones are left
// alone (not destroyed), and nothing is kept across scene loads. Shares Singleton<T>::instance.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
template <class T>
class SingletonScene : public Singleton<T> {
 public:
  void awake() override {
    singleton_rules::register_in_scene(Singleton<T>::instance, static_cast<T&>(*this));
  }
};

}  // namespace game
