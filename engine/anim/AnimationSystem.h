#pragma once

#include "engine/core/Engine.h"

namespace engine {

// Steps every animator in the engine's animation phase, after the routines and before the late
// per-frame calls, with the frame's scaled time step. Create one per engine, as with audio.
class AnimationSystem {
 public:
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void tick(double scaled_dt);

 private:
  Engine& engine_;
  Engine::HookId hook_;
};

}  // namespace engine
