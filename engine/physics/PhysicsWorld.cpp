#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "engine/core/GameObject.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

PhysicsWorld* PhysicsWorld::current_ = nullptr;

namespace {

// Bullet objects carry their component: user index 1 = RigidBody, 2 = Collider.
RigidBody* body_of(const btCollisionObject* o) {
  return o->getUserIndex() == 1 ? static_cast<RigidBody*>(o->getUserPointer()) : nullptr;
}
Collider* collider_object_of(const btCollisionObject* o) {
  return o->getUserIndex() == 2 ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}
const RigidBody* owner_of(const btCollisionObject* o) {
  if (RigidBody* b = body_of(o)) return b;
  if (Collider* c = collider_object_of(o)) return c->attached_rigidbody();
  return nullptr;
}

// Which objects may touch: anything with a dynamic body; and a trigger with a kinematic body
// (a script-moved object entering a volume, or a moving volume sweeping over one). Static and
// kinematic solids never touch each other, and a body never touches its own colliders.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const int any = p0->m_collisionFilterGroup | p1->m_collisionFilterGroup;
    const bool may = (any & PhysicsWorld::kDynamic) ||
                     ((any & PhysicsWorld::kTrigger) && (any & PhysicsWorld::kKinematic));
    if (!may) return false;
    const RigidBody* a = owner_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const RigidBody* b = owner_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return !(a && a == b);
  }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const RaycastOptions& o)
      : ClosestRayResultCallback(from, to), options(o) {
    // Closer than the default sub-simplex cast on the convex shapes that are not boxes.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!options.hit_triggers && !o->hasContactResponse()) return false;
    if (options.ignore && owner_of(o) == options.ignore) return false;
    // Bullet's ray tests against convex shapes iterate to a tolerance that grows with the
    // shape: on a ground slab hundreds of metres wide they miss or land centimetres off, which
    // drops a wheel. A plain box is answered exactly here instead.
    if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const_cast<RayCallback*>(this)->hit_box(*o);
      return false;
    }
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // For a compound the shape info names the child that was hit.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
  }
  // Slab test in the box's frame; a ray that starts inside reports nothing, as Bullet's own
  // convex tests do.
  void hit_box(const btCollisionObject& o) {
    const auto& box = static_cast<const btBoxShape&>(*o.getCollisionShape());
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btTransform& pose = o.getWorldTransform();
    const btTransform inverse = pose.inverse();
    const btVector3 a = inverse(m_rayFromWorld);
    const btVector3 d = inverse(m_rayToWorld) - a;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(d[i]) < 1e-12f) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      btScalar lo = (-half[i] - a[i]) / d[i];
      btScalar hi = (half[i] - a[i]) / d[i];
      btScalar face = -1;
      if (lo > hi) {
        std::swap(lo, hi);
        face = 1;
      }
      if (lo > enter) {
        enter = lo;
        axis = i;
        side = face;
      }
      leave = std::min(leave, hi);
      if (enter > leave) return;
    }
    if (axis < 0 || enter >= m_closestHitFraction) return;
    btVector3 normal(0, 0, 0);
    normal[axis] = side;
    m_closestHitFraction = enter;
    m_collisionObject = &o;
    m_hitNormalWorld = pose.getBasis() * normal;
    m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, enter);
    child = -1;
  }
  RaycastOptions options;
  int child = -1;
};

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, about 4 MiB
// written through when the world is made; a mission has a few dozen pairs touching at once, and
// past its pool Bullet takes memory from the heap.
btDefaultCollisionConstructionInfo pool_sizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config{pool_sizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bt_(std::make_unique<Bullet>()) {
  if (current_) throw std::logic_error("only one PhysicsWorld may exist at a time");
  current_ = this;
  bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
  bt_->world.setGravity(btVector3(0, -9.81f, 0));
  // Static colliders are moved by hand (updateSingleAabb), so only active objects need new
  // bounds each step: a town of sleeping statics costs nothing.
  bt_->world.setForceUpdateAllAabbs(false);
  hook_ = engine_.add_hook(Engine::Phase::FixedStep, [this](double dt) { step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
  engine_.remove_hook(hook_);
  // Components outlive the world when the engine goes down after it; cut them loose.
  for (RigidBody* b : std::vector<RigidBody*>(bodies_)) {
    const std::vector<Collider*> attached = b->colliders();
    b->leave_world(false);
    for (Collider* c : attached) {
      c->shape_.reset();
      c->world_ = nullptr;
    }
  }
  for (Collider* c : std::vector<Collider*>(standalone_)) {
    remove_object(*c->object_);
    c->object_.reset();
    c->shape_.reset();
    c->world_ = nullptr;
  }
  standalone_.clear();
  current_ = nullptr;
}

PhysicsWorld* PhysicsWorld::current_or_null() {
  return current_;
}

PhysicsWorld& PhysicsWorld::current() {
  if (!current_) throw std::logic_error("no PhysicsWorld is installed");
  return *current_;
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet_world() {
  return bt_->world;
}

Vec3 PhysicsWorld::gravity() const {
  return from_bt(bt_->world.getGravity());
}

void PhysicsWorld::set_gravity(const Vec3& g) {
  bt_->world.setGravity(to_bt(g));
  for (RigidBody* b : bodies_) b->rebuild_shape();
}

void PhysicsWorld::add_object(btCollisionObject& object, int group) {
  bt_->world.addCollisionObject(&object, group, -1);
}

void PhysicsWorld::remove_object(btCollisionObject& object) {
  bt_->world.removeCollisionObject(&object);
}

void PhysicsWorld::add_body(RigidBody& body, int /*group*/) {
  if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::remove_body(RigidBody& body) {
  if (body.body_->getBroadphaseHandle()) bt_->world.removeRigidBody(body.body_.get());
  std::erase(bodies_, &body);
}

void PhysicsWorld::add_action(btActionInterface& action) {
  bt_->world.addAction(&action);
}

void PhysicsWorld::remove_action(btActionInterface& action) {
  bt_->world.removeAction(&action);
}

void PhysicsWorld::add_standalone(Collider& collider) {
  standalone_.push_back(&collider);
}

void PhysicsWorld::remove_standalone(Collider& collider) {
  std::erase(standalone_, &collider);
}

void PhysicsWorld::forget_contacts_of(std::uint64_t serial) {
  std::erase_if(touching_,
                [serial](const PairKey& k) { return k.first == serial || k.second == serial; });
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float max_distance,
                                                const RaycastOptions& options) const {
  const float len = glm::length(direction);
  if (len <= 0.0f || max_distance <= 0.0f) return std::nullopt;
  const Vec3 to = origin + direction / len * max_distance;
  RayCallback cb(to_bt(origin), to_bt(to), options);
  bt_->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  if (RigidBody* b = body_of(cb.m_collisionObject))
    hit.collider = b->solid_child(cb.child);
  else
    hit.collider = collider_object_of(cb.m_collisionObject);
  hit.point = from_bt(cb.m_hitPointWorld);
  hit.normal = glm::normalize(from_bt(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * max_distance;
  return hit;
}

void PhysicsWorld::step(double dt) {
  for (RigidBody* b : bodies_) b->before_step();
  for (Collider* c : standalone_) c->place_standalone();
  const auto began = std::chrono::steady_clock::now();
  bt_->world.stepSimulation(static_cast<btScalar>(dt), 0);
  bullet_seconds_ +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  for (RigidBody* b : bodies_) b->after_step();
  ++steps_;
  collect_and_deliver_triggers();
}

void PhysicsWorld::collect_and_deliver_triggers() {
  // Pairs touching now; `penetrating` when a point is inside (an entry needs that, staying in
  // needs only a contact point, so a resting object does not flicker out and back in).
  struct Seen {
    Collider* a;
    Collider* b;
    bool penetrating;
  };
  std::map<PairKey, Seen> seen;
  btDispatcher& d = *bt_->world.getDispatcher();
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (o0->hasContactResponse() && o1->hasContactResponse()) continue;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      Collider* c0 = collider_object_of(o0);
      Collider* c1 = collider_object_of(o1);
      if (!c0)
        if (RigidBody* b = body_of(o0)) c0 = b->solid_child(pt.m_index0);
      if (!c1)
        if (RigidBody* b = body_of(o1)) c1 = b->solid_child(pt.m_index1);
      if (!c0 || !c1) continue;
      if (c1->serial_ < c0->serial_) std::swap(c0, c1);
      auto [it, fresh] = seen.try_emplace({c0->serial_, c1->serial_}, Seen{c0, c1, false});
      it->second.penetrating = it->second.penetrating || pt.getDistance() < 0.0f;
    }
  }

  struct Entry {
    Ref<Collider> a, b;
    Ref<RigidBody> body_a, body_b;
  };
  std::vector<Entry> entries;
  std::set<PairKey> now;
  for (auto& [key, s] : seen) {
    const bool was = touching_.count(key) != 0;
    if (!was && !s.penetrating) continue;
    now.insert(key);
    if (!was) entries.push_back({s.a, s.b, s.a->body_, s.b->body_});
  }
  touching_ = std::move(now);

  // The collider passed as `other` may already be destroyed by an earlier handler; its memory
  // lasts until the end of the frame, so its object and tag can still be read.
  auto send = [this](Collider& self, const Ref<RigidBody>& body, Collider& other) {
    GameObject& obj = self.game_object();
    engine_.send_trigger_enter(obj, other);
    RigidBody* rb = body.get_if();
    if (rb && &rb->game_object() != &obj && self.alive())
      engine_.send_trigger_enter(rb->game_object(), other);
  };
  auto live = [](const Ref<Collider>& c) { return c && c->in_world(); };
  for (Entry& e : entries) {
    // A collider that an earlier handler removed receives nothing more.
    if (live(e.a)) send(*e.a, e.body_a, *e.b.raw());
    if (live(e.b)) send(*e.b, e.body_b, *e.a.raw());
  }
}

}  // namespace engine
