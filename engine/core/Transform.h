#pragma once

#include <atomic>
#include <cstdint>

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
  void set_local_position(const Vec3& p) {
    local_position_ = p;
    touch();
  }
  void set_local_rotation(const Quat& q) {
    local_rotation_ = glm::normalize(q);
    touch();
  }
  void set_local_scale(const Vec3& s) {
    local_scale_ = s;
    touch();
  }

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

  // A tick of one clock shared by every transform; each change of a local pose, scale or parent
  // takes a new tick. What derives from the world pose (a static collider's place in the
  // physics world) keeps the tick it was derived at and looks again only after a change.
  static std::uint64_t clock() { return clock_.load(std::memory_order_relaxed); }
  // True when this transform or one of its parents changed after tick `since`.
  bool changed_since(std::uint64_t since) const;

 private:
  friend class GameObject;  // a new parent moves the object in the world
  void touch() { changed_at_ = clock_.fetch_add(1, std::memory_order_relaxed) + 1; }

  static inline std::atomic<std::uint64_t> clock_{0};

  GameObject* owner_;
  std::uint64_t changed_at_ = 0;
  Vec3 local_position_{0.0f};
  Quat local_rotation_ = identity_quat();
  Vec3 local_scale_{1.0f};
};

}  // namespace engine
