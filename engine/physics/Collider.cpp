/*
 * Moves a collider in and out of the physics world and keeps its Bullet shape current. Enabling
 * takes a serial, builds the shape, then either attaches to the nearest rigid body or makes a
 * static Bullet object of its own. Setters rebuild through shape_changed(), which does nothing
 * outside a world. Bullet holds a plain pointer to the shape, so the collider is taken out before
 * its shape is replaced or freed.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  // Normally on_disable already left the world; this covers a component freed without hooks.
  if (world_) leave_world();
}

void Collider::set_trigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  shape_changed();
}

void Collider::set_center(const Vec3& center) {
  center_ = center;
  shape_changed();
}

void Collider::refresh() {
  shape_changed();
}

void Collider::shape_changed() {
  if (!world_) return;
  RigidBody* host = body_;
  const std::uint64_t serial = serial_;
  // Leaving and joining again keeps the serial, so contacts that go on are not reported anew.
  if (host) {
    host->detach(*this);
  } else {
    world_->remove_object(*object_);
    world_->remove_standalone(*this);
    object_.reset();
  }
  // This assignment frees the old shape, so the collider had to be out of Bullet first.
  shape_ = make_shape(glm::abs(transform().lossy_scale()));
  serial_ = serial;
  if (host && host->in_world())
    host->attach(*this);
  else if (RigidBody* other = find_host())
    other->attach(*this);
  else
    make_standalone();
}

void Collider::on_enable() {
  join_world();
}

void Collider::on_disable() {
  if (world_) leave_world();
}

RigidBody* Collider::nearest_body() const {
  for (const GameObject* o = &game_object(); o; o = o->parent())
    if (auto* rb = o->get_component<RigidBody>()) return rb;
  return nullptr;
}

// Only the nearest body counts: when it is out of the world the answer is null, even if a body
// further up is in it.
RigidBody* Collider::find_host() const {
  RigidBody* rb = nearest_body();
  return rb && rb->in_world() ? rb : nullptr;
}

void Collider::join_world() {
  if (world_) return;
  PhysicsWorld* world = PhysicsWorld::current_or_null();
  if (!world) {
    Log::once(LogLevel::Warning, "physics.noworld",
              "a collider was enabled with no PhysicsWorld installed; it takes no part");
    return;
  }
  world_ = world;
  // A fresh serial per join makes an overlap that persists across disable and enable count as a
  // new entry.
  serial_ = world->next_serial();
  shape_ = make_shape(glm::abs(transform().lossy_scale()));
  if (RigidBody* host = find_host())
    host->attach(*this);
  else
    make_standalone();
}

void Collider::leave_world() {
  PhysicsWorld* world = world_;
  if (body_) {
    body_->detach(*this);
  } else if (object_) {
    world->remove_object(*object_);
    world->remove_standalone(*this);
  }
  world->forget_contacts_of(serial_);
  // The object points at the shape, so it goes first.
  object_.reset();
  shape_.reset();
  world_ = nullptr;
}

void Collider::pose_in_world(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  // The centre takes the full transform, scale included; the rotation carries none, since the
  // shape was built scaled.
  position = t.transform_point(center_);
  rotation = t.rotation();
}

void Collider::make_standalone() {
  object_ = std::make_unique<btCollisionObject>();
  object_->setCollisionShape(shape_.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object_->setCollisionFlags(flags);
  object_->setUserPointer(this);
  object_->setUserIndex(2);
  // As Bullet does for static bodies: a static object never wakes its pairs by itself.
  object_->setActivationState(ISLAND_SLEEPING);
  placed_at_ = Transform::clock();
  pose_in_world(placed_position_, placed_rotation_);
  object_->setWorldTransform(to_bt(placed_position_, placed_rotation_));
  world_->add_object(*object_, PhysicsWorld::kStatic | (trigger_ ? PhysicsWorld::kTrigger : 0));
  world_->add_standalone(*this);
}

void Collider::place_standalone() {
  // Most static colliders never move: a walk up the parents is far cheaper than their pose.
  if (!transform().changed_since(placed_at_)) return;
  // Stamped even when the pose turns out equal, so the next step can return early again.
  placed_at_ = Transform::clock();
  Vec3 p;
  Quat q;
  pose_in_world(p, q);
  if (p == placed_position_ && q == placed_rotation_) return;
  placed_position_ = p;
  placed_rotation_ = q;
  object_->setWorldTransform(to_bt(p, q));
  // The world does not refresh the bounds of inactive objects, so without this the broadphase
  // would keep the old place.
  world_->bullet_world().updateSingleAabb(object_.get());
}

}  // namespace engine
