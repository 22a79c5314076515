#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class RigidBody;
class PhysicsWorld;

// A collision shape on an object. Without a rigid body on the object or above it the collider is
// static; otherwise it is part of the nearest such body. A trigger does not push anything and
// reports contacts that begin instead. Sizes follow the object's scale at the time the collider
// joins the world (call refresh() after rescaling).
class Collider : public Component {
 public:
  ~Collider() override;

  bool is_trigger() const { return trigger_; }
  void set_trigger(bool trigger);
  // Offset of the shape's centre in the object's frame, m (scaled with the object).
  const Vec3& center() const { return center_; }
  void set_center(const Vec3& center);

  // The body this collider belongs to while in the world, else null.
  RigidBody* attached_rigidbody() const { return body_; }
  bool in_world() const { return world_ != nullptr; }
  void refresh();

  void on_enable() override;
  void on_disable() override;

 protected:
  Collider();
  // The shape in metres, with the object's absolute scale applied.
  virtual std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const = 0;
  // Subclasses call this after a size changed, so the world uses the new shape.
  void shape_changed();

 private:
  friend class RigidBody;
  friend class PhysicsWorld;

  void join_world();
  void leave_world();
  RigidBody* find_host() const;
  RigidBody* nearest_body() const;
  void make_standalone();
  void place_standalone();
  void pose_in_world(Vec3& position, Quat& rotation) const;

  std::uint64_t serial_ = 0;
  bool trigger_ = false;
  Vec3 center_{0.0f};
  std::unique_ptr<btCollisionShape> shape_;
  // Own Bullet object: static colliders, and triggers that follow a body.
  std::unique_ptr<btCollisionObject> object_;
  RigidBody* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  // Pose relative to the body's centre-of-mass frame while attached.
  Vec3 body_offset_{0.0f};
  Quat body_rotation_ = identity_quat();
  // Last world pose given to Bullet for a static collider, and the transform clock's tick when
  // it was derived: the pose is derived again only after the object or a parent changed.
  Vec3 placed_position_{0.0f};
  Quat placed_rotation_ = identity_quat();
  std::uint64_t placed_at_ = 0;
};

}  // namespace engine
