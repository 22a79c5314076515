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

void ChaseCamera::shake(float amplitude, float seconds) {
  if (amplitude <= 0.0f || seconds <= 0.0f || amplitude < shake_amplitude()) return;
  shake_amplitude_ = amplitude;
  shake_seconds_ = seconds;
  shake_age_ = 0.0f;
  ++shakes_;
}

float ChaseCamera::shake_amplitude() const {
  if (shake_seconds_ <= 0.0f || shake_age_ >= shake_seconds_) return 0.0f;
  return shake_amplitude_ * (1.0f - shake_age_ / shake_seconds_);
}

void ChaseCamera::snap() {
  Vec3 p;
  Quat q;
  if (!desired_pose(p, q)) return;
  transform().set_pose(p, q);
  shake_offset_ = Vec3(0.0f);
}

void ChaseCamera::late_update() {
  const float dt = static_cast<float>(Time::delta());
  if (dt <= 0.0f) return;
  Vec3 p;
  Quat q;
  if (!desired_pose(p, q)) return;
  Transform& t = transform();
  // The follow eases from where the camera would be unshaken.
  const Vec3 rest = t.position() - shake_offset_;
  shake_offset_ = Vec3(0.0f);
  Vec3 position = glm::mix(rest, p, 1.0f - std::exp(-follow_rate * dt));
  // Look at the target from where the camera now is, then ease the turn.
  const GameObject* tg = target.get_if();
  const Vec3 look = tg->transform().position() + kUp * look_height - position;
  if (glm::length(look) > 1e-4f) q = glm::quatLookAtRH(glm::normalize(look), kUp);
  const Quat rotation = glm::slerp(t.rotation(), q, 1.0f - std::exp(-turn_rate * dt));
  if (const float a = shake_amplitude(); a > 0.0f) {
    // Uneven sines (about 17 and 23 Hz) so the jolt does not read as a wobble, in the view's
    // own right and up directions.
    const float s = shake_age_;
    const Vec3 right = rotation * Vec3(1, 0, 0);
    const Vec3 up = rotation * Vec3(0, 1, 0);
    shake_offset_ = a * (std::sin(s * 107.0f) * right + 0.7f * std::sin(s * 144.0f + 1.3f) * up);
    position += shake_offset_;
  }
  if (shake_seconds_ > 0.0f) shake_age_ += dt;
  t.set_pose(position, rotation);
}

}  // namespace engine
