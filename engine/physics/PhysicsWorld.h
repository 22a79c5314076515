#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;
class btActionInterface;

namespace engine {

class RigidBody;
class Collider;

// The Bullet world of the running engine. It steps once per engine fixed step (1/60 s of scaled
// time, so none at time scale 0), and around each step it:
// - before: moves kinematic bodies to their transforms, and a static collider or a dynamic body
//   whose transform (or a parent's) game code set since the last step (a teleport keeps its
//   velocity);
// - after: writes each moving dynamic body's pose back to its transform, then delivers the
//   trigger contacts that began in this step, once per entry, to the behaviours of both
//   colliders' objects and of the rigid bodies they belong to. Delivery happens outside the
//   Bullet step, so a handler may move, change or destroy bodies and colliders.
// Install one before loading scenes; components find it through current().
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* current_or_null();
  static PhysicsWorld& current();

  Vec3 gravity() const;  // m/s²
  void set_gravity(const Vec3& g);

  // The nearest collider along the ray within `max_distance` metres; triggers are skipped
  // unless asked for.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                    const RaycastOptions& options = {}) const;

  std::uint64_t step_count() const { return steps_; }
  // Wall-clock seconds spent inside Bullet's own step so far (what the rest of a frame is
  // measured against).
  double bullet_seconds() const { return bullet_seconds_; }
  std::size_t body_count() const { return bodies_.size(); }
  // One step of `dt` seconds; the engine's fixed-step hook calls this.
  void step(double dt);

  btDiscreteDynamicsWorld& bullet_world();

  // Collision groups: a custom pair filter reads them to decide which objects may touch.
  static constexpr int kDynamic = 1;
  static constexpr int kStatic = 2;
  static constexpr int kKinematic = 4;
  static constexpr int kTrigger = 8;

 private:
  friend class RigidBody;
  friend class Collider;
  struct Bullet;
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;

  void add_object(btCollisionObject& object, int group);
  void remove_object(btCollisionObject& object);
  void add_body(RigidBody& body, int group);
  void remove_body(RigidBody& body);
  void add_action(btActionInterface& action);
  void remove_action(btActionInterface& action);
  void add_standalone(Collider& collider);
  void remove_standalone(Collider& collider);
  void forget_contacts_of(std::uint64_t collider_serial);
  std::uint64_t next_serial() { return ++serial_; }

  void collect_and_deliver_triggers();

  Engine& engine_;
  std::unique_ptr<Bullet> bt_;
  Engine::HookId hook_;
  std::vector<RigidBody*> bodies_;     // in the world, in the order they joined
  std::vector<Collider*> standalone_;  // static colliders, each its own Bullet object
  std::set<PairKey> touching_;         // trigger pairs touching after the last step
  std::uint64_t serial_ = 0;
  std::uint64_t steps_ = 0;
  double bullet_seconds_ = 0.0;

  static PhysicsWorld* current_;
};

}  // namespace engine
