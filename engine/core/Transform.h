#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent; world values are
// derived through the parent chain on every read, so moving a parent moves its children.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& game_object() const { return *owner_; }
  Transform* parent() const;

  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p) { local_position_ = p; }
  void set_local_rotation(const Quat& q) { local_rotation_ = glm::normalize(q); }
  void set_local_scale(const Vec3& s) { local_scale_ = s; }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossy_scale() const;
  void set_position(const Vec3& world);
  void set_rotation(const Quat& world);
  void set_pose(const Vec3& world_position, const Quat& world_rotation) {
    set_position(world_position);
    set_rotation(world_rotation);
  }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Mat4 local_matrix() const;
  Mat4 world_matrix() const;
  Vec3 transform_point(const Vec3& local) const;
  Vec3 inverse_transform_point(const Vec3& world) const;

  void translate(const Vec3& world_delta) { set_position(position() + world_delta); }
  // Turns the object so its forward points at `target` (world), keeping +Y up.
  void look_at(const Vec3& target, const Vec3& up = kUp);

 private:
  GameObject* owner_;
  Vec3 local_position_{0.0f};
  Quat local_rotation_ = identity_quat();
  Vec3 local_scale_{1.0f};
};

}  // namespace engine
