#pragma once

#include "game/core/SingletonPro.h"
#include "game/core/SingletonRules.h"

namespace game {

// SingletonPro<T> confined to its scene, as SingletonScene<T> is to Singleton<T>.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
template <class T>
class SingletonScenePro : public SingletonPro<T> {
 public:
  void awake() override {
    singleton_rules::register_in_scene(SingletonPro<T>::instance, static_cast<T&>(*this));
  }
};

}  // namespace game
