/*
 * Keeps a capsule's unscaled radius and whole length, both clamped at zero, and turns them into
 * Bullet's radius and straight part when a shape is needed.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height)
    : radius_(std::max(0.0f, radius)), height_(std::max(0.0f, height)) {}

void CapsuleCollider::set_radius(float metres) {
  radius_ = std::max(0.0f, metres);
  shape_changed();
}

void CapsuleCollider::set_height(float metres) {
  height_ = std::max(0.0f, metres);
  shape_changed();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(const Vec3& scale) const {
  // The cross-section must stay round, so the larger of the x and z scales wins: radius 0.5 at
  // scale (1, 1, 3) gives 1.5.
  const float r = std::max(kMinRadius, radius_ * std::max(scale.x, scale.z));
  const float whole = height_ * scale.y;
  // Bullet's height is the straight part between the two caps.
  const float straight = std::max(0.0f, whole - 2.0f * r);
  return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace engine
