/*
 * Hooks into the engine's animation phase and steps the animators listed at that moment, using
 * life tokens taken beforehand to skip those destroyed during the pass.
 */
#include "engine/anim/AnimationSystem.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Guard.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  hook_ = engine_.add_hook(Engine::Phase::Animation, [this](double dt) { tick(dt); });
}

AnimationSystem::~AnimationSystem() {
  // The hook captures `this`, so it must not outlive this object; the engine is touched only while
  // it is still the current one.
  if (Engine::current_or_null() == &engine_) engine_.remove_hook(hook_);
}

void AnimationSystem::tick(double scaled_dt) {
  // Marked moments may create or destroy animators; only those alive now are stepped.
  std::vector<std::pair<Animator*, std::shared_ptr<LifeToken>>> now;
  for (Animator* a : Animator::all()) now.emplace_back(a, a->life_token());
  for (auto& [a, token] : now)
    if (token->alive) run_guarded(a, "animator", [&, a = a] { a->tick(scaled_dt); });
}

}  // namespace engine
