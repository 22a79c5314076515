#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;

// The nearest collider a ray met. `collider` is the child collider that was hit, also when it is
// one of several colliders merged into a rigid body.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};       // world, m
  Vec3 normal{0.0f};      // world, unit length
  float distance = 0.0f;  // m from the ray's origin
};

class RigidBody;

struct RaycastOptions {
  bool hit_triggers = false;
  // A body whose colliders the ray passes through (a vehicle probing the ground under itself).
  const RigidBody* ignore = nullptr;
};

}  // namespace engine
