/*
 * Derives world poses by recursing up the parent chain, and turns world poses given by callers
 * back into the local values that are stored. World setters end in touch(), which stamps only this
 * transform; changed_since() therefore has to climb the parents to notice a move.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transform_point(local_position_) : local_position_;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? glm::normalize(p->rotation() * local_rotation_) : local_rotation_;
}

// A product per axis, blind to rotation: parent 2 and child 3 give 6.
Vec3 Transform::lossy_scale() const {
  const Transform* p = parent();
  return p ? p->lossy_scale() * local_scale_ : local_scale_;
}

void Transform::set_position(const Vec3& world) {
  const Transform* p = parent();
  local_position_ = p ? p->inverse_transform_point(world) : world;
  touch();
}

void Transform::set_rotation(const Quat& world) {
  const Transform* p = parent();
  local_rotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
  touch();
}

bool Transform::changed_since(std::uint64_t since) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t->changed_at_ > since) return true;
  return false;
}

// Applies scale, then rotation, then translation: unrotated, x = 1 with scale 2 and offset 5 lands
// at 7.
Mat4 Transform::local_matrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), local_position_);
  m *= glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

Mat4 Transform::world_matrix() const {
  const Transform* p = parent();
  return p ? p->world_matrix() * local_matrix() : local_matrix();
}

Vec3 Transform::transform_point(const Vec3& local) const {
  return Vec3(world_matrix() * Vec4(local, 1.0f));
}

Vec3 Transform::inverse_transform_point(const Vec3& world) const {
  return Vec3(glm::inverse(world_matrix()) * Vec4(world, 1.0f));
}

void Transform::look_at(const Vec3& target, const Vec3& up) {
  Vec3 dir = target - position();
  // A target at the object's own position gives no direction to normalize, so the rotation is
  // kept.
  if (glm::length(dir) < 1e-6f) return;
  set_rotation(glm::quatLookAtRH(glm::normalize(dir), up));
}

}  // namespace engine
