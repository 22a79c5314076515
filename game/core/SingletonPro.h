#pragma once

#include "engine/core/Ref.h"
#include "game/core/ROL.h"
#include "game/core/SingletonRules.h"

namespace game {

// Singleton<T> on the ROL base: found or created on demand, kept across scene loads, later
// copies destroy their whole object.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
template <class T>
class SingletonPro : public ROL {
 public:
  static inline engine::Ref<T> instance;

  static engine::Ref<T> Instance() { return singleton_rules::find_or_create(instance); }

  void awake() override { singleton_rules::register_kept(instance, static_cast<T&>(*this)); }
};

}  // namespace game
