#pragma once

#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace game::singleton_rules {

// The lookups and creation handlers shared by Singleton<T>, SingletonPro<T>, their Scene variants
// and SingletonInternal<T>. "Live" is the engine's liveness test throughout.

// Returns the live registered instance; else registers the first active T in the loaded scenes;
// else makes a new object named after the class (without namespaces) with a T on it.
template <class T>
engine::Ref<T> find_or_create(engine::Ref<T>& instance) {
  if (instance.alive()) return instance;
  engine::Engine& engine = engine::Engine::current();
  if (engine::Ref<T> found = engine.find_object_of_type<T>(); found.alive()) {
    instance = found;
    return instance;
  }
  engine::Scene& scene = engine.active_scene() ? *engine.active_scene() : engine.persistent_scene();
  engine::GameObject& object = scene.create(engine::readable_type_name(typeid(T).name()));
  // Attaching runs the new T's creation handler, which normally registers it already.
  instance = &object.add_component<T>();
  return instance;
}

// Creation handler of the kept variants: a second live instance destroys its whole object; the
// first registers and is kept across scene loads. An instance that Instance() registered before
// its own creation handler ran counts as itself, not as a rival.
template <class T>
void register_kept(engine::Ref<T>& instance, T& self) {
  engine::Engine& engine = engine::Engine::current();
  if (instance.alive() && instance.raw() != &self) {
    engine.destroy(self.game_object());
    return;
  }
  instance = &self;
  engine.keep_across_loads(self.game_object());
}

// Creation handler of the scene variants: the first live instance stays registered; nothing is
// destroyed and nothing is kept across scene loads.
template <class T>
void register_in_scene(engine::Ref<T>& instance, T& self) {
  if (!instance.alive()) instance = &self;
}

}  // namespace game::singleton_rules
