#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/SingletonRules.h"

namespace game {

// A singleton found in the loaded scenes or created on demand, kept across scene loads; a later
// copy destroys its whole object when it is first created. `T` is the derived class. A T that
// needs its own creation handler overrides awake() and calls Singleton<T>::awake() first.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
template <class T>
class Singleton : public engine::Behaviour {
 public:
  static inline engine::Ref<T> instance;

  static engine::Ref<T> Instance() { return singleton_rules::find_or_create(instance); }

  void awake() override { singleton_rules::register_kept(instance, static_cast<T&>(*this)); }
};

}  // namespace game
