#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;
class btCompoundShape;
class btActionInterface;

namespace engine {

class Collider;
class PhysicsWorld;

// Per-axis motion locks on world axes; FreezeAll holds a body completely.
enum class RigidbodyConstraints : unsigned {
  None = 0,
  FreezePositionX = 1u << 0,
  FreezePositionY = 1u << 1,
  FreezePositionZ = 1u << 2,
  FreezeRotationX = 1u << 3,
  FreezeRotationY = 1u << 4,
  FreezeRotationZ = 1u << 5,
  FreezePosition = 0x07,
  FreezeRotation = 0x38,
  FreezeAll = 0x3f,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has_flag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

// A simulated body. Its shape is every non-trigger collider on its object and on descendants
// that have no rigid body of their own, merged into one compound; trigger colliders among them
// follow the body. A dynamic body moves under forces and writes its pose to the transform after
// every step; a kinematic body follows its transform, is not pushed and pushes by position only.
// The body leaves the world while its object is inactive and comes back on activation.
class RigidBody : public Component {
 public:
  explicit RigidBody(float mass_kg = 1.0f);
  ~RigidBody() override;

  float mass() const { return mass_; }
  void set_mass(float kg);
  bool is_kinematic() const { return kinematic_; }
  // Switching clears the velocities: a body made dynamic again starts from rest.
  void set_kinematic(bool kinematic);
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool use);
  RigidbodyConstraints constraints() const { return constraints_; }
  // Frozen axes also lose their current velocity.
  void set_constraints(RigidbodyConstraints constraints);

  Vec3 velocity() const;  // m/s at the centre of mass
  void set_velocity(const Vec3& v);
  Vec3 angular_velocity() const;  // rad/s
  void set_angular_velocity(const Vec3& w);
  // Forces (N) act during the next physics step only; impulses (N·s) change velocity at once.
  void add_force(const Vec3& newtons);
  void add_force_at(const Vec3& newtons, const Vec3& world_point);
  void add_torque(const Vec3& newton_metres);
  void add_impulse(const Vec3& newton_seconds);

  // Fraction of velocity lost per second (0..1).
  void set_damping(float linear, float angular);
  // In the object's frame, m, unscaled. A truck wants it low so that it does not roll over.
  const Vec3& center_of_mass() const { return center_of_mass_; }
  void set_center_of_mass(const Vec3& local);
  // A body at rest for a while sleeps until something touches it; vehicles keep awake.
  void set_can_sleep(bool can_sleep);
  void wake_up();

  bool in_world() const { return world_ != nullptr; }
  const std::vector<Collider*>& colliders() const { return colliders_; }

  // For engine packages that extend the simulation (the vehicle): the Bullet body, and actions
  // that Bullet runs every step while this body is in the world and dynamic.
  btRigidBody* bullet_body() const { return body_.get(); }
  void add_action(btActionInterface& action);
  void remove_action(btActionInterface& action);

  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;

  void attach(Collider& c);
  void detach(Collider& c);
  void rebuild_shape();
  void rejoin();
  int group() const;
  void join_world(PhysicsWorld& world);
  void leave_world(bool reassign_colliders);
  void place_body_at_transform();
  void place_triggers();
  void before_step();
  void after_step();
  Collider* solid_child(int index) const;
  bool actions_live() const;

  float mass_;
  bool kinematic_ = false;
  bool use_gravity_ = true;
  bool can_sleep_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vec3 center_of_mass_{0.0f};
  float linear_damping_ = 0.0f;
  float angular_damping_ = 0.05f;

  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::vector<Collider*> colliders_;  // attached, solid and trigger
  std::vector<Collider*> solid_;      // compound child i is solid_[i]
  std::vector<btActionInterface*> actions_;
  PhysicsWorld* world_ = nullptr;
  bool actions_in_world_ = false;
  // The local pose last written to (or read from) the transform; a difference before a step
  // means game code moved the object.
  Vec3 synced_local_position_{0.0f};
  Quat synced_local_rotation_ = identity_quat();
};

}  // namespace engine
