#include "game/mission/ArrowMove.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace game {

void ArrowMove::awake() {
  const engine::Engine& e = engine::Engine::current();
  if (engine::GameObject* end = e.find_with_tag("EndDestination")) {
    target = end;
  } else if (engine::GameObject* other = e.find_with_tag("OtherDestination")) {
    target = other;
  }
}

void ArrowMove::update() {
  // With no destination in the scene (no mission started) there is nothing to point at.
  if (!target) return;
  const engine::Vec3 direction = target->transform().position() - transform().position();
  const float length = glm::length(direction);
  // A target straight above or below, or at the arrow itself, has no heading to turn to.
  if (length < 1e-6f || std::abs(glm::dot(direction / length, engine::kUp)) > 0.9999f) return;
  transform().set_rotation(glm::quatLookAtRH(direction / length, engine::kUp));
}

void ArrowMove::ChangeTarget(engine::GameObject& object2) {
  target = object2;
}

}  // namespace game
