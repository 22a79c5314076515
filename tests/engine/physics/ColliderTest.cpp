/*
 * Checks where colliders end up in the physics world and how large they are, mostly by shooting
 * rays at them. Objects come from the fixture's make(), steps() or seconds() let the world catch
 * up, and surface_at() drops a ray from y = 50 and returns the height it hits. It returns -1000
 * when it hits nothing, so a result below -999 means an empty spot. The table-driven tests destroy
 * their objects after each case because the next one builds in the same place.
 */
#include "engine/physics/CapsuleCollider.h"

#include "PhysicsFixture.h"

using engine::BoxCollider;
using engine::Vec3;

namespace {

using ColliderTest = PhysicsFixture;

TEST_F(ColliderTest, BoxAddedAtRunTimeIsSizedFromTheObjectsBounds) {
  struct Case {
    const char* name;
    // Runs before the container gets its own box, so that everything the size is worked out from
    // is already there.
    std::function<void(engine::GameObject&)> build;
    Vec3 size, center;
  };
  const Case cases[] = {
      {"nothing below: a 1 m cube", [](engine::GameObject&) {}, Vec3(1), Vec3(0)},
      {"the union of the boxes below",
       [this](engine::GameObject& o) {
         // The boxes span x 10.5..11.5 and 8.5..9.5, y -0.5..0.5 and -0.5..1.5. The union is 3 × 2
         // × 1 around (10, 0.5, 0), which is (0, 0.5, 0) as seen from the container at x = 10.
         make("a", {11, 0, 0}, &o).add_component<BoxCollider>(Vec3(1));
         make("b", {9, 0.5f, 0}, &o).add_component<BoxCollider>(Vec3(1, 2, 1));
       },
       Vec3(3, 2, 1), Vec3(0, 0.5f, 0)},
      {"a bounds provider knows better",
       [](engine::GameObject&) {
         BoxCollider::set_bounds_provider([](const engine::GameObject&) {
           // Bounds takes the centre first and the size second, the reverse of the order in Case.
           return std::optional<BoxCollider::Bounds>({Vec3(0, 1, 0), Vec3(2, 2, 4)});
         });
       },
       Vec3(2, 2, 4), Vec3(0, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& o = make("container", {10, 0, 0});
    c.build(o);
    auto& box = o.add_component<BoxCollider>();
    // The provider is shared by all box colliders, so it is taken out again at once; left in place
    // it would size boxes in later tests.
    BoxCollider::set_bounds_provider({});
    EXPECT_EQ(box.size(), c.size);
    EXPECT_EQ(box.center(), c.center);
    engine.destroy(o);
    steps(1);
  }
}

TEST_F(ColliderTest, SizesFollowTheObjectsScale) {
  auto& o = make("slab", {0, 0, 0});
  o.transform().set_local_scale({4, 2, 4});
  o.add_component<BoxCollider>(Vec3(1), Vec3(0, 0.5f, 0));
  EXPECT_NEAR(surface_at(0, 0), 2.0f, 1e-3f) << "centre 0.5 × 2 up, half height 1 × 2";
  // The half width is 0.5 × 4 = 2, so a ray at 1.9 still hits the slab and one at 2.1 misses it.
  EXPECT_NEAR(surface_at(1.9f, 0), 2.0f, 1e-3f);
  EXPECT_LT(surface_at(2.1f, 0), -999.0f);
}

TEST_F(ColliderTest, CapsuleShrunkToRadiusZeroStillWorksAndNoLongerBlocks) {
  ground();
  auto& person = make("civilian", {0, 1, 0});
  auto& body = person.add_component<engine::RigidBody>(70);
  auto& capsule = person.add_component<engine::CapsuleCollider>(0.4f, 1.8f);
  // The height of 1.8 includes the round ends, so the standing capsule settles with its centre at
  // 0.9.
  seconds(1);
  EXPECT_NEAR(person.transform().position().y, 0.9f, 0.05f);
  EXPECT_TRUE(physics.raycast({-5, 0.9f, 0}, {1, 0, 0}, 10).has_value());

  capsule.set_radius(0);
  capsule.set_height(0.3f);
  // Kinematic bodies do not fall. A dynamic one would drop, since the shrunken capsule no longer
  // reaches the ground from 0.9.
  body.set_kinematic(true);
  seconds(1);
  EXPECT_NEAR(person.transform().position().y, 0.9f, 0.05f) << "held where it was run over";
  // Both rays would have hit the old capsule: one passes 0.3 above the centre, beyond the new half
  // height of 0.15, the other 0.1 beside the axis, inside the old radius of 0.4.
  EXPECT_FALSE(physics.raycast({-5, 1.2f, 0}, {1, 0, 0}, 10).has_value());
  EXPECT_FALSE(physics.raycast({-5, 0.9f, 0.1f}, {1, 0, 0}, 10).has_value());
}

// A static collider is placed again only after its transform or a parent's changed: each way
// of moving one must still move it in the physics world.
TEST_F(ColliderTest, AStaticColliderFollowsEveryWayItsObjectCanBeMoved) {
  struct Case {
    const char* name;
    // Every case gets all four objects and moves only the ones it is about.
    std::function<void(engine::GameObject& self, engine::GameObject& parent,
                       engine::GameObject& grandparent, engine::GameObject& elsewhere)>
        move;
    Vec3 to;  // where the 1 m cube's centre should be afterwards
  };
  const Case cases[] = {
      {"its world position",
       [](auto& o, auto&, auto&, auto&) {
         o.transform().set_position({5, 0, 0});
       },
       {5, 0, 0}},
      {"its local position",
       [](auto& o, auto&, auto&, auto&) {
         o.transform().set_local_position({-4, 0, 0});
       },
       {-4, 0, 0}},
      {"its parent moved",
       [](auto&, auto& p, auto&, auto&) {
         p.transform().set_position({0, 0, 6});
       },
       {0, 0, 6}},
      {"its grandparent turned half a turn about y",
       [](auto& o, auto&, auto& g, auto&) {
         o.transform().set_local_position({3, 0, 0});
         g.transform().set_local_rotation(glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0)));
       },
       {-3, 0, 0}},
      {"its grandparent scaled",
       [](auto& o, auto&, auto& g, auto&) {
         // The parent's scale stretches the offset from 2 to 4. The cube gets wider along x too,
         // but its top stays at 0.5 because y is not scaled.
         o.transform().set_local_position({2, 0, 0});
         g.transform().set_local_scale({2, 1, 1});
       },
       {4, 0, 0}},
      {"a new parent elsewhere, keeping its local pose",
       [](auto& o, auto&, auto&, auto& elsewhere) { o.set_parent(&elsewhere, false); },
       {0, 0, -7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& elsewhere = make("elsewhere", {0, 0, -7});  // made first: unchanged since placing
    auto& grandparent = make("grandparent", {0, 0, 0});
    auto& parent = make("parent", {0, 0, 0}, &grandparent);
    auto& self = make("self", {0, 0, 0}, &parent);
    self.add_component<BoxCollider>(Vec3(1));
    // Two steps let the collider be placed and then pass a step unmoved, so the change that
    // follows has to be noticed afresh.
    steps(2);
    ASSERT_NEAR(surface_at(0, 0), 0.5f, 1e-3f);
    c.move(self, parent, grandparent, elsewhere);
    steps(1);
    EXPECT_NEAR(surface_at(c.to.x, c.to.z), 0.5f, 1e-3f) << "at its new place";
    EXPECT_LT(surface_at(0, 0), -999.0f) << "gone from the old one";
    // Both roots have to go: in the last case the cube hangs under the other object and would
    // outlive its former grandparent.
    engine.destroy(grandparent);
    engine.destroy(elsewhere);
    steps(1);
  }
}

TEST_F(ColliderTest, RaycastNamesTheChildColliderAndSkipsTriggersUnlessAsked) {
  auto& truck = make("truck", {0, 0, 0});
  auto& rb = truck.add_component<engine::RigidBody>(1000);
  rb.set_kinematic(true);
  auto& cab = make("cab", {0, 1, -3}, &truck);
  cab.set_tag("Cab");
  cab.add_component<BoxCollider>(Vec3(2, 2, 2));
  auto& bin = make("bin", {0, 1.5f, 2}, &truck);
  bin.set_tag("Bin");
  bin.add_component<BoxCollider>(Vec3(2, 3, 5));
  auto& zone = make("zone", {0, 1, -10});
  zone.add_component<BoxCollider>(Vec3(4)).set_trigger(true);

  // Gives the tag of the object that holds the collider, not of the truck that holds the body.
  auto down = [&](float z) {
    auto hit = physics.raycast({0, 20, z}, {0, -1, 0}, 40);
    return hit ? hit->collider->game_object().tag() : std::string("none");
  };
  EXPECT_EQ(down(-3), "Cab");
  EXPECT_EQ(down(2), "Bin");
  EXPECT_EQ(down(-10), "none");

  auto hit = physics.raycast({0, 20, -10}, {0, -1, 0}, 40, {.hit_triggers = true});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->game_object().name(), "zone");
  // The zone's top is at 1 + 2 = 3, which is 17 below the ray's start at 20.
  EXPECT_NEAR(hit->distance, 17.0f, 1e-3f);

  // Ignoring the body skips its child colliders as well; the bin is the only thing below this
  // point.
  EXPECT_FALSE(physics.raycast({0, 20, 2}, {0, -1, 0}, 40, {.ignore = &rb}));
}

}  // namespace
