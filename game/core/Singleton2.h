#pragma once

#include <functional>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/SingletonManager.h"

namespace game {

// A lazily created singleton living on the shared holder object (SingletonManager), so it lasts
// the whole run. `T` is the derived class: `class GameController : public
// Singleton2<GameController>`.
//
// Registration happens in the constructor alone and unconditionally: the last T constructed
// wins. Instance() tests only whether an instance was stored, not whether it is alive, so a
// registered instance is handed out even after its object was destroyed; using it is then a
// MissingReference, which ends only the handler that used it. When the engine finally releases
// a registered instance's memory (the end of the frame it was destroyed in, or the end of the
// run), the registration is dropped with it, so a new engine starts a new run with a fresh T.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
template <class T>
class Singleton2 : public engine::Behaviour {
 public:
  Singleton2() { _instance = this; }
  ~Singleton2() override {
    if (_instance.raw() == this) _instance = nullptr;
  }

  static engine::Ref<T> Instance() {
    if (!_instance.is_set()) {
      T& created = SingletonManager::gameobject().add_component<T>();
      _instance = &created;
    }
    // The downcast happens here, never in the constructor, where the T part does not exist yet.
    return engine::Ref<T>(static_cast<T*>(_instance.raw()));
  }

  static void Instantiate() { _instance = Instance().raw(); }

  // Runs `sequence` on this behaviour and then calls `callback` once.
  engine::RoutineHandle RunThenCall(engine::Routine sequence, std::function<void()> callback) {
    return start_routine(RunThenCallRoutine(std::move(sequence), std::move(callback)));
  }

  // The two-step sequence RunThenCall starts: await `sequence` to its end, then call `callback`.
  static engine::Routine RunThenCallRoutine(engine::Routine sequence,
                                            std::function<void()> callback) {
    co_await sequence;
    if (callback) callback();
  }

 private:
  // Kept as the base so that registering in the constructor needs no cast to the unfinished T.
  static inline engine::Ref<Singleton2> _instance;
};

}  // namespace game
