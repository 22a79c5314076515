/*
 * Ties a Bullet rigid body to a game object and its colliders. Setters store their value in a
 * field, and those that change shape, mass, gravity or body kind go through rebuild_shape(), which
 * takes the body out of the Bullet world, builds it anew from the fields and puts it back.
 * attach() and detach() edit the collider list and rebuild in the same way. Around a step,
 * before_step() carries transform changes into Bullet and after_step() carries the simulated pose
 * back. Bullet's origin is the centre of mass, not the object's origin, so each pose crossing over
 * is shifted by center_of_mass_.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Bullet gives an object a broadphase handle only while it is in a world, so this guards against
// removing one twice.
bool in_bullet(const btCollisionObject& o) {
  return o.getBroadphaseHandle() != nullptr;
}
// A frozen axis gets factor 0 and a free one 1: FreezePositionX | FreezePositionZ gives the linear
// factor (0, 1, 0).
btVector3 axis_factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                       RigidbodyConstraints z) {
  return {has_flag(c, x) ? 0.0f : 1.0f, has_flag(c, y) ? 0.0f : 1.0f, has_flag(c, z) ? 0.0f : 1.0f};
}
}  // namespace

// The floor of 1e-3 kg keeps a dynamic body dynamic, because Bullet treats mass 0 as static. There
// is no motion state; before_step() and after_step() copy the pose instead.
RigidBody::RigidBody(float mass_kg) : mass_(std::max(mass_kg, 1e-3f)) {
  compound_ = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(),
                                                btVector3(0, 0, 0));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  // Index 1 means the user pointer is a RigidBody; attach() marks trigger objects with 2, where it
  // is a Collider.
  body_->setUserIndex(1);
}

RigidBody::~RigidBody() {
  if (world_) leave_world(false);
}

void RigidBody::set_mass(float kg) {
  mass_ = std::max(kg, 1e-3f);
  rebuild_shape();
}

void RigidBody::set_kinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  // A body held by script and let go again starts from where its transform is now.
  place_body_at_transform();
  rebuild_shape();
}

void RigidBody::set_use_gravity(bool use) {
  use_gravity_ = use;
  rebuild_shape();
}

void RigidBody::set_constraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  using C = RigidbodyConstraints;
  const btVector3 lin =
      axis_factors(constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
  const btVector3 ang =
      axis_factors(constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
  body_->setLinearFactor(lin);
  body_->setAngularFactor(ang);
  body_->setLinearVelocity(body_->getLinearVelocity() * lin);
  body_->setAngularVelocity(body_->getAngularVelocity() * ang);
  wake_up();
}

Vec3 RigidBody::velocity() const {
  return from_bt(body_->getLinearVelocity());
}
void RigidBody::set_velocity(const Vec3& v) {
  if (kinematic_) return;
  // The factor keeps frozen axes still: with X frozen, (3, 1, 2) becomes (0, 1, 2).
  body_->setLinearVelocity(to_bt(v) * body_->getLinearFactor());
  wake_up();
}
Vec3 RigidBody::angular_velocity() const {
  return from_bt(body_->getAngularVelocity());
}
void RigidBody::set_angular_velocity(const Vec3& w) {
  if (kinematic_) return;
  body_->setAngularVelocity(to_bt(w) * body_->getAngularFactor());
  wake_up();
}
void RigidBody::add_force(const Vec3& newtons) {
  if (kinematic_) return;
  body_->applyCentralForce(to_bt(newtons));
  wake_up();
}
void RigidBody::add_force_at(const Vec3& newtons, const Vec3& world_point) {
  if (kinematic_) return;
  // Bullet wants the arm from the centre of mass, not a world point. With the centre at (0, 1, 0),
  // a force (0, 10, 0) at (2, 1, 0) has the arm (2, 0, 0) and a torque of (0, 0, 20).
  body_->applyForce(to_bt(newtons), to_bt(world_point) - body_->getCenterOfMassPosition());
  wake_up();
}
void RigidBody::add_torque(const Vec3& newton_metres) {
  if (kinematic_) return;
  body_->applyTorque(to_bt(newton_metres));
  wake_up();
}
void RigidBody::add_impulse(const Vec3& newton_seconds) {
  if (kinematic_) return;
  body_->applyCentralImpulse(to_bt(newton_seconds));
  wake_up();
}

void RigidBody::set_damping(float linear, float angular) {
  linear_damping_ = std::clamp(linear, 0.0f, 1.0f);
  angular_damping_ = std::clamp(angular, 0.0f, 1.0f);
  body_->setDamping(linear_damping_, angular_damping_);
}

void RigidBody::set_center_of_mass(const Vec3& local) {
  const Vec3 shift = local - center_of_mass_;
  center_of_mass_ = local;
  // The compound is built around the centre of mass, so every child moves the other way.
  for (Collider* c : colliders_) c->body_offset_ -= shift;
  // The body must have its new origin before the rebuild, which places the triggers from the
  // body's pose.
  place_body_at_transform();
  rebuild_shape();
}

void RigidBody::set_can_sleep(bool can_sleep) {
  can_sleep_ = can_sleep;
  // Forced, because Bullet's plain setter will not leave DISABLE_DEACTIVATION. Outside a world the
  // flag is only stored, and rebuild_shape() applies it on joining.
  if (world_)
    body_->forceActivationState(can_sleep_ && !kinematic_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}

void RigidBody::wake_up() {
  if (world_) body_->activate(true);
}

void RigidBody::add_action(btActionInterface& action) {
  if (std::find(actions_.begin(), actions_.end(), &action) != actions_.end()) return;
  actions_.push_back(&action);
  // Before the body is live the action just waits in the list, and rebuild_shape() hands it over
  // later. Only the pointer is kept, so the action must stay alive until it is removed.
  if (actions_in_world_) world_->add_action(action);
}

void RigidBody::remove_action(btActionInterface& action) {
  auto it = std::find(actions_.begin(), actions_.end(), &action);
  if (it == actions_.end()) return;
  if (actions_in_world_) world_->remove_action(action);
  actions_.erase(it);
}

bool RigidBody::actions_live() const {
  return world_ && !kinematic_;
}

void RigidBody::on_enable() {
  PhysicsWorld* world = PhysicsWorld::current_or_null();
  if (!world) {
    Log::once(LogLevel::Warning, "physics.noworld.body",
              "a rigid body was enabled with no PhysicsWorld installed; it does not move");
    return;
  }
  join_world(*world);
}

void RigidBody::on_disable() {
  if (world_) leave_world(true);
}

int RigidBody::group() const {
  return kinematic_ ? PhysicsWorld::kKinematic : PhysicsWorld::kDynamic;
}

void RigidBody::join_world(PhysicsWorld& world) {
  world_ = &world;
  world.add_body(*this, group());
  place_body_at_transform();
  // Colliders below that were enabled first took part as static ones or in an outer body.
  std::vector<Collider*> below;
  game_object().get_components_in_children<Collider>(below);
  bool any = false;
  for (Collider* c : below) {
    // Skips colliders that are not taking part, are already attached here, or belong to a nearer
    // body further down.
    if (!c->in_world() || c->body_ == this || c->nearest_body() != this) continue;
    // Saved and put back, so that the collider leaves the handover with the serial it had before.
    const std::uint64_t serial = c->serial_;
    if (c->body_) {
      c->body_->detach(*c);
    } else if (c->object_) {
      world.remove_object(*c->object_);
      world.remove_standalone(*c);
      c->object_.reset();
    }
    c->serial_ = serial;
    attach(*c);
    any = true;
  }
  // attach() has already rebuilt for each collider taken over; without one, this call is what puts
  // the body into the Bullet world.
  if (!any) rebuild_shape();
}

void RigidBody::leave_world(bool reassign_colliders) {
  PhysicsWorld& world = *world_;
  if (actions_in_world_)
    for (btActionInterface* a : actions_) world.remove_action(*a);
  // Must be false before world_ is cleared, or the rebuild below would try to remove the actions
  // through a null world.
  actions_in_world_ = false;
  for (Collider* c : colliders_) {
    if (c->object_ && in_bullet(*c->object_)) world.remove_object(*c->object_);
    c->object_.reset();
    c->body_ = nullptr;
  }
  world.remove_body(*this);
  // With the list empty and world_ null, the rebuild gives the body an empty compound that no
  // longer points at the colliders' shapes, and leaves the Bullet world alone.
  auto orphans = std::move(colliders_);
  colliders_.clear();
  world_ = nullptr;
  rebuild_shape();
  if (!reassign_colliders) return;
  // Colliders that stay in the world now belong to an outer body or become static.
  for (Collider* c : orphans) {
    if (!c->in_world() || !c->game_object().active_in_hierarchy()) continue;
    if (RigidBody* host = c->find_host())
      host->attach(*c);
    else
      c->make_standalone();
  }
}

void RigidBody::attach(Collider& c) {
  const Transform& t = transform();
  const Quat inverse = glm::inverse(t.rotation());
  Vec3 p;
  Quat q;
  c.pose_in_world(p, q);
  // The offset is in the object's unscaled frame, from the centre of mass: for an unrotated object
  // at (10, 0, 0) with centre (0, 0.5, 0), a collider at (10, 2, 0) gets (0, 1.5, 0).
  c.body_offset_ = inverse * (p - t.position()) - center_of_mass_;
  c.body_rotation_ = glm::normalize(inverse * q);
  c.body_ = this;
  if (c.trigger_) {
    // A trigger cannot share the body's compound: Bullet's no-response flag is per object.
    c.object_ = std::make_unique<btCollisionObject>();
    c.object_->setCollisionShape(c.shape_.get());
    c.object_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c.object_->setUserPointer(&c);
    c.object_->setUserIndex(2);
  }
  colliders_.push_back(&c);
  rebuild_shape();
}

void RigidBody::detach(Collider& c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), &c);
  if (it == colliders_.end()) return;
  colliders_.erase(it);
  if (c.object_) {
    if (world_ && in_bullet(*c.object_)) world_->remove_object(*c.object_);
    c.object_.reset();
  }
  c.body_ = nullptr;
  rebuild_shape();
}

// Maps a child index reported by Bullet to its collider; an index out of range, such as -1, gives
// null.
Collider* RigidBody::solid_child(int index) const {
  return index >= 0 && index < static_cast<int>(solid_.size()) ? solid_[index] : nullptr;
}

void RigidBody::rebuild_shape() {
  btDiscreteDynamicsWorld* bw = world_ ? &world_->bullet_world() : nullptr;
  if (bw) {
    if (in_bullet(*body_)) bw->removeRigidBody(body_.get());
    for (Collider* c : colliders_)
      if (c->object_ && in_bullet(*c->object_)) world_->remove_object(*c->object_);
  }

  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(colliders_.size()));
  solid_.clear();
  for (Collider* c : colliders_) {
    if (c->trigger_) continue;
    compound->addChildShape(to_bt(c->body_offset_, c->body_rotation_), c->shape_.get());
    // Filled in step with the compound, so triggers take no index: for solid A, trigger T, solid
    // B, child 1 is B.
    solid_.push_back(c);
  }
  // The body must point at the new compound before the move below frees the old one.
  body_->setCollisionShape(compound.get());
  compound_ = std::move(compound);

  // Read before setMassProps(), which marks a body of mass 0 as static. Writing these flags back
  // afterwards clears that mark, so a kinematic body is kinematic only.
  int flags = body_->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic_) {
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    btVector3 inertia(0, 0, 0);
    // An empty compound has no bounds to compute from. The inertia then stays zero, which Bullet
    // stores as zero inverse inertia, so torque does not turn such a body.
    if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
  }
  body_->setCollisionFlags(flags);
  body_->updateInertiaTensor();
  set_constraints(constraints_);
  body_->setDamping(linear_damping_, angular_damping_);
  // Set before addRigidBody(), which gives a dynamic body the world's gravity unless this flag is
  // on. The explicit zero clears gravity left from an earlier add.
  if (use_gravity_) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }

  if (bw) {
    bw->addRigidBody(body_.get(), group(), -1);
    body_->forceActivationState(kinematic_ || !can_sleep_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    for (Collider* c : colliders_) {
      if (!c->object_) continue;
      world_->add_object(*c->object_, group() | PhysicsWorld::kTrigger);
      c->object_->forceActivationState(DISABLE_DEACTIVATION);
    }
    place_triggers();
  }

  const bool want = actions_live();
  // Actions switch as a group, and only on a change: going kinematic removes them all, going
  // dynamic again adds them back.
  if (want != actions_in_world_) {
    for (btActionInterface* a : actions_) want ? world_->add_action(*a) : world_->remove_action(*a);
    actions_in_world_ = want;
  }
}

void RigidBody::place_body_at_transform() {
  const Transform& t = transform();
  const Quat q = t.rotation();
  // A transform at (0, 2, 0) with centre (0, -0.5, 0) and no rotation puts Bullet's origin at (0,
  // 1.5, 0); after_step() subtracts the same shift.
  const btTransform pose = to_bt(t.position() + q * center_of_mass_, q);
  body_->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between these two poses, so setting
  // both makes a move a jump without speed.
  body_->setInterpolationWorldTransform(pose);
  synced_local_position_ = t.local_position();
  synced_local_rotation_ = t.local_rotation();
}

void RigidBody::place_triggers() {
  const btTransform& pose = body_->getWorldTransform();
  for (Collider* c : colliders_)
    if (c->object_) c->object_->setWorldTransform(pose * to_bt(c->body_offset_, c->body_rotation_));
}

void RigidBody::before_step() {
  const Transform& t = transform();
  if (kinematic_) {
    // A dynamic body is moved only if its local pose changed, so moving a parent alone does not
    // count. Such a move keeps the velocity.
    place_body_at_transform();
  } else if (t.local_position() != synced_local_position_ ||
             t.local_rotation() != synced_local_rotation_) {
    place_body_at_transform();
    body_->activate(true);
  }
  place_triggers();
}

void RigidBody::after_step() {
  if (kinematic_ || !body_->isActive()) return;
  const btTransform& pose = body_->getWorldTransform();
  const Quat q = from_bt(pose.getRotation());
  Transform& t = transform();
  t.set_position(from_bt(pose.getOrigin()) - q * center_of_mass_);
  t.set_rotation(q);
  // Read back rather than computed, since rounding on the way through the parent would otherwise
  // look like a move by game code in before_step().
  synced_local_position_ = t.local_position();
  synced_local_rotation_ = t.local_rotation();
}

}  // namespace engine
