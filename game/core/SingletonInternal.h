#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/SingletonRules.h"

namespace game {

// A scene-confined singleton without a find-or-create lookup: the first live instance registers
// itself when its object is first created; later ones are left alone.
template <class T>
class SingletonInternal : public engine::Behaviour {
 public:
  static inline engine::Ref<T> instance;

  void awake() override { singleton_rules::register_in_scene(instance, static_cast<T&>(*this)); }
};

}  // namespace game
