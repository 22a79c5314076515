#include "engine/vehicle/ChaseCamera.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

bool ChaseCamera::desired_pose(Vec3& position, Quat& rotation) const {
  const GameObject* t = target.get_if();
  if (!t) return false;
  const Transform& tt = t->transform();
  const Vec3 origin = tt.position();
  // Behind in the horizontal plane, so a truck pitching over a bump does not shake the view.
  Vec3 ahead = tt.forward();
  ahead.y = 0.0f;
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : kForward;
  position = origin - ahead * distance + kUp * height;
  const Vec3 look = origin + kUp * look_height - position;
  rotation = glm::quatLookAtRH(glm::normalize(look), kUp);
  return true;
}

void ChaseCamera::snap() {
  Vec3 p;
  Quat q;
  if (!desired_pose(p, q)) return;
  transform().set_pose(p, q);
}

void ChaseCamera::late_update() {
  const float dt = static_cast<float>(Time::delta());
  if (dt <= 0.0f) return;
  Vec3 p;
  Quat q;
  if (!desired_pose(p, q)) return;
  Transform& t = transform();
  const Vec3 position = glm::mix(t.position(), p, 1.0f - std::exp(-follow_rate * dt));
  // Look at the target from where the camera now is, then ease the turn.
  const GameObject* tg = target.get_if();
  const Vec3 look = tg->transform().position() + kUp * look_height - position;
  if (glm::length(look) > 1e-4f) q = glm::quatLookAtRH(glm::normalize(look), kUp);
  t.set_pose(position, glm::slerp(t.rotation(), q, 1.0f - std::exp(-turn_rate * dt)));
}

}  // namespace engine
