/*
 * Checks how a RigidBody moves under gravity, forces and constraints, and how changes to its
 * object reach the physics world. Tests make a box with the fixture's box() and let time pass in
 * steps of 1/60 s. They then read the transform, which the simulation writes, or cast a ray with
 * surface_at(), which shows where the body itself is. Comparing the two reveals whether object and
 * body still agree.
 */
#include "PhysicsFixture.h"

using engine::RigidbodyConstraints;
using engine::Vec3;

namespace {

using RigidBodyTest = PhysicsFixture;

TEST_F(RigidBodyTest, DynamicBoxFallsAndComesToRestOnStaticGround) {
  ground();
  auto& rb = box("crate", {0, 5, 0});
  seconds(3);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(rb.velocity()), 0.05f);
}

TEST_F(RigidBodyTest, ConstraintsLockTheirAxesOnly) {
  struct Case {
    const char* name;
    RigidbodyConstraints constraints;
    bool falls, slides, turns;
  };
  const Case cases[] = {
      {"free", RigidbodyConstraints::None, true, true, true},
      {"frozen", RigidbodyConstraints::FreezeAll, false, false, false},
      {"height and rotation held",
       RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation, false, true,
       false},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The boxes stand at z 5, 10 and 15, so those left over from earlier cases do not touch the
    // new one.
    auto& rb = box(c.name, {0, 10, z += 5}, 100);
    rb.set_constraints(c.constraints);
    // The push is repeated before each step, as a force acts for one step only. 5000 N on 100 kg
    // is 50 m/s², or about 25 m in the second, and free fall is about 4.9 m, so both limits below
    // are passed with plenty of room.
    for (int i = 0; i < 60; ++i) {
      rb.add_force({5000, 0, 0});
      rb.add_torque({0, 3000, 0});
      steps(1);
    }
    const Vec3 p = rb.transform().position();
    EXPECT_EQ(p.y < 9.0f, c.falls);
    EXPECT_EQ(p.x > 1.0f, c.slides);
    EXPECT_EQ(glm::angle(rb.transform().rotation()) > 0.1f, c.turns);
    if (!c.falls) {
      // A held axis must not drift at all, which the limit of 9 above would let through.
      EXPECT_FLOAT_EQ(p.y, 10.0f);
    }
  }
}

TEST_F(RigidBodyTest, LiftingEveryConstraintLetsAFrozenBodyMove) {
  auto& rb = box("truck", {0, 10, 0}, 100);
  rb.set_constraints(RigidbodyConstraints::FreezeAll);
  seconds(1);
  EXPECT_EQ(rb.transform().position(), Vec3(0, 10, 0));
  rb.set_constraints(RigidbodyConstraints::None);
  seconds(1);
  EXPECT_LT(rb.transform().position().y, 6.0f) << "about 4.9 m of free fall in 1 s";
}

TEST_F(RigidBodyTest, KinematicBodyStaysFollowsItsTransformAndFallsWhenReleased) {
  auto& rb = box("held", {0, 5, 0});
  rb.set_kinematic(true);
  seconds(1);
  EXPECT_EQ(rb.transform().position(), Vec3(0, 5, 0));
  // A kinematic body stays solid to rays: its centre at 5 plus half its height gives 5.5.
  EXPECT_NEAR(surface_at(0, 0), 5.5f, 1e-3f);

  rb.transform().set_position({3, 5, 0});
  steps(1);
  EXPECT_NEAR(surface_at(3, 0), 5.5f, 1e-3f) << "the body went where the transform was put";
  EXPECT_LT(surface_at(0, 0), -999.0f);

  rb.set_kinematic(false);
  // Half a second of free fall is about 1.2 m, from 5 to roughly 3.8.
  seconds(0.5);
  EXPECT_LT(rb.transform().position().y, 4.0f);
  EXPECT_NEAR(rb.transform().position().x, 3.0f, 1e-3f);
}

TEST_F(RigidBodyTest, MovingADynamicBodysTransformTeleportsTheBody) {
  ground();
  auto& rb = box("crate", {0, 0.5f, 0});
  seconds(0.5);
  // The crate has been lying still, so the move must also set a resting body falling. The 2.5 m
  // down to its new resting height take about 0.7 s of the 2 s.
  rb.transform().set_position({20, 3, 0});
  seconds(2);
  const Vec3 p = rb.transform().position();
  EXPECT_NEAR(p.x, 20.0f, 0.01f);
  EXPECT_NEAR(p.y, 0.5f, 0.05f) << "it fell from its new place onto the ground";
}

TEST_F(RigidBodyTest, AnInactiveOrDestroyedBodyLeavesTheWorld) {
  ground();
  auto& rb = box("crate", {0, 0.5f, 0});
  steps(1);
  EXPECT_NEAR(surface_at(0, 0), 1.0f, 0.02f);

  // No step runs between the switch and the ray, so the body must leave and rejoin the world at
  // once. With it gone the ray reaches the ground at 0.
  rb.game_object().set_active(false);
  EXPECT_NEAR(surface_at(0, 0), 0.0f, 1e-3f);
  rb.game_object().set_active(true);
  EXPECT_NEAR(surface_at(0, 0), 1.0f, 0.02f);

  engine.destroy(rb.game_object());
  EXPECT_NEAR(surface_at(0, 0), 0.0f, 1e-3f);
  steps(2);
  // The ground is still there but is not counted, having a collider and no RigidBody.
  EXPECT_EQ(physics.body_count(), 0u);
}

TEST_F(RigidBodyTest, TimeScaleZeroRunsNoPhysicsStep) {
  auto& rb = box("crate", {0, 5, 0});
  steps(1);
  const Vec3 before = rb.transform().position();
  const auto count = physics.step_count();
  engine.set_time_scale(0);
  // The engine still runs 30 frames; with no physics step among them, the position must be bit for
  // bit the same.
  steps(30);
  EXPECT_EQ(physics.step_count(), count);
  EXPECT_EQ(rb.transform().position(), before);
}

}  // namespace
