/*
 * Drives a simulated truck with scripted pedal input and checks its motion against plausible
 * ranges: top speed, braking distance, turning circle, reversing, fuel and holding still. Most
 * tests set an input override through the fixture, advance the physics, then read speed, position
 * or heading. Forward is -Z, so distance driven shows up as a falling z. The last test builds its
 * own engine twice and compares two recorded runs byte for byte.
 */
#include <cstring>

#include "TruckFixture.h"

using engine::DriverInput;
using engine::Vec3;

namespace {

using TruckControllerTest = TruckFixture;

TEST_F(TruckControllerTest, StandsOnItsWheelsAtRest) {
  for (int i = 0; i < truck->wheel_count(); ++i) EXPECT_TRUE(truck->wheel_on_ground(i)) << i;
  EXPECT_NEAR(position().y, 0.0f, 0.1f);
  EXPECT_LT(std::abs(truck->speed_kmh()), 0.2f);
  EXPECT_EQ(truck->wheel_count(), 4);
}

TEST_F(TruckControllerTest, FullThrottleReachesAPlausibleTopSpeedStraightAhead) {
  drive(pedal(1), 10);
  // Taken early to show the truck is still gaining speed at ten seconds instead of jumping to its
  // limit.
  const float after_10s = truck->speed_kmh();
  drive(pedal(1), 50);
  const float top = truck->speed_kmh();
  EXPECT_GT(after_10s, 30.0f) << "a loaded truck still gets going";
  EXPECT_LT(after_10s, top);
  EXPECT_GT(top, 70.0f);
  EXPECT_LE(top, 81.0f) << "governed at 80 km/h";
  EXPECT_LT(position().z, -500.0f) << "forward is -Z";
  EXPECT_NEAR(position().x, 0.0f, 1.0f);
  RecordProperty("top_speed_kmh", std::to_string(top));
}

TEST_F(TruckControllerTest, BrakeStopsFromSixtyWithinAPlausibleDistance) {
  // The frame limit, 50 seconds at 60 per second, ends the loop even if the truck never reaches 60
  // km/h.
  for (int i = 0; i < 3000 && truck->speed_kmh() < 60.0f; ++i) drive(pedal(1), 1.0 / 60);
  const float start_z = position().z;
  int frames = 0;
  truck->set_input_override(pedal(0, 0, 1));
  // Measuring ends at standstill because the brake, held any longer, would start to reverse the
  // truck and shorten the distance.
  while (truck->speed_kmh() > engine::TruckController::kStandstillKmh && frames < 600) {
    steps(1);
    ++frames;
  }
  const float distance = start_z - position().z;
  // From 60 km/h, about 16.7 m/s, the two limits allow a mean deceleration between roughly 3 and
  // 11.6 m/s².
  EXPECT_GT(distance, 12.0f) << "a 9 t truck does not stop dead";
  EXPECT_LT(distance, 45.0f);
  EXPECT_LT(frames, 6 * 60);
}

TEST_F(TruckControllerTest, FullLockTurnsRightInAPlausibleCircle) {
  for (int i = 0; i < 600 && truck->speed_kmh() < 10.0f; ++i) drive(pedal(0.4f), 1.0 / 60);
  // The extremes start inverted so that the first sample replaces all four.
  float min_x = 1e9f, max_x = -1e9f, min_z = 1e9f, max_z = -1e9f;
  const float start_heading = heading();
  // Hold about 10 km/h on full right lock for well over a full circle.
  for (int i = 0; i < 20 * 60; ++i) {
    // Throttle is simply switched on below 10 km/h and off above it, which keeps the speed close
    // to constant.
    const float throttle = truck->speed_kmh() < 10.0f ? 0.5f : 0.0f;
    truck->set_input_override(pedal(throttle, 1));
    steps(1);
    // The first two seconds are left out so that the entry into the turn does not widen the
    // measured box.
    if (i > 120) {
      const Vec3 p = position();
      min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
      min_z = std::min(min_z, p.z), max_z = std::max(max_z, p.z);
    }
    // After one second the truck has turned only a small part of the circle, so comparing headings
    // directly still tells left from right.
    if (i == 60) {
      EXPECT_LT(heading(), start_heading) << "turning right is clockwise from above";
    }
  }
  // The extents along x and z both equal the diameter of a closed circle; averaging them evens out
  // small differences.
  const float diameter = ((max_x - min_x) + (max_z - min_z)) / 2.0f;
  EXPECT_NEAR(max_x - min_x, max_z - min_z, 1.0f) << "a circle, not a spiral";
  EXPECT_GT(diameter, 12.0f);
  EXPECT_LT(diameter, 24.0f);
  RecordProperty("turning_circle_m", std::to_string(diameter));
}

TEST_F(TruckControllerTest, BrakeHeldAtAStandstillReversesAndSpeedReadsNegative) {
  drive(pedal(0, 0, 1), 8);
  EXPECT_TRUE(truck->reversing());
  EXPECT_LT(truck->speed_kmh(), -15.0f);
  EXPECT_GT(truck->speed_kmh(), -21.0f) << "reverse is governed at 20 km/h";
  EXPECT_GT(position().z, 10.0f) << "backwards is +Z";

  // The throttle first brakes the backing truck, then drives it forward.
  drive(pedal(1), 1);
  // One second may not be enough to stop, so this only asks that the backward speed has dropped.
  EXPECT_GT(truck->speed_kmh(), -15.0f);
  drive(pedal(1), 6);
  EXPECT_FALSE(truck->reversing());
  EXPECT_GT(truck->speed_kmh(), 5.0f);

  DriverInput gear = pedal(1);
  gear.reverse = true;
  // The brake takes off the forward speed before the reverse gear is tried with the throttle.
  drive(pedal(0, 0, 1), 4);
  drive(gear, 6);
  EXPECT_LT(truck->speed_kmh(), -10.0f) << "the reverse gear takes the throttle backwards";
}

TEST_F(TruckControllerTest, FuelRunsOutToExactlyZeroThenTheTruckCoastsToAStop) {
  // A tiny tank and high consumption let fuel run out within seconds.
  engine::VehicleSettings s = truck->settings();
  s.tank_capacity = 2.0f;
  s.idle_consumption = 0.05f;
  s.full_throttle_consumption = 0.5f;
  truck->set_settings(s);
  truck->set_fuel(2.0f);

  drive(pedal(0.5f), 1);
  // Idle 0.05 plus half of the remaining 0.45 gives 0.275 in one second. The full-throttle figure
  // already includes idling, so the next second uses 0.5.
  const float half_rate = 2.0f - truck->fuel();
  drive(pedal(1.0f), 1);
  const float full_rate = 2.0f - half_rate - truck->fuel();
  EXPECT_NEAR(half_rate, 0.275f, 0.01f) << "idle plus half the throttle share";
  EXPECT_NEAR(full_rate, 0.5f, 0.01f);

  // About 1.225 is left, which lasts some 2.5 seconds at 0.5 per second, so five seconds empty the
  // tank.
  drive(pedal(1), 5);
  // Exact equality: the level must stop at zero and not dip below it on the last step.
  EXPECT_EQ(truck->fuel(), 0.0f);
  EXPECT_FALSE(truck->engine_running());
  const float coasting = truck->speed_kmh();
  EXPECT_GT(coasting, 10.0f);
  drive(pedal(1), 5);
  EXPECT_EQ(truck->fuel(), 0.0f);
  EXPECT_LT(truck->speed_kmh(), coasting) << "no drive without fuel";
  drive(pedal(1), 120);
  EXPECT_LT(std::abs(truck->speed_kmh()), 0.5f) << "rolled to a halt";
  EXPECT_GE(truck->speed_kmh(), -0.5f);
}

TEST_F(TruckControllerTest, ASwitchedOffControllerIgnoresInputAndHoldsTheTruck) {
  drive(pedal(1), 5);
  ASSERT_GT(truck->speed_kmh(), 20.0f);
  truck->set_enabled(false);
  engine::InputState::current().set_key(engine::Key::W, true);
  // Without the override the truck would read live input, so the held W key is what the disabled
  // controller has to ignore.
  truck->set_input_override(std::nullopt);
  const float fuel = truck->fuel();
  seconds(6);
  EXPECT_LT(std::abs(truck->speed_kmh()), 0.5f) << "the brakes hold";
  const Vec3 held = position();
  seconds(3);
  EXPECT_LT(glm::distance(position(), held), 0.05f);
  // Compared exactly, because not even idle consumption may be charged while switched off.
  EXPECT_EQ(truck->fuel(), fuel) << "the engine is off";

  truck->set_enabled(true);
  seconds(3);
  EXPECT_GT(truck->speed_kmh(), 5.0f) << "the keyboard drives once switched on";
}

TEST_F(TruckControllerTest, KinematicOrFullyConstrainedTruckStaysWhereItIs) {
  auto& body = *truck->body();
  for (bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "every constraint");
    // Read anew on each pass, since the first pass drives the truck away after releasing it.
    const Vec3 start = position();
    if (kinematic)
      body.set_kinematic(true);
    else
      body.set_constraints(engine::RigidbodyConstraints::FreezeAll);
    drive(pedal(1, 1), 3);
    EXPECT_LT(glm::distance(position(), start), 1e-3f);
    if (kinematic)
      body.set_kinematic(false);
    else
      body.set_constraints(engine::RigidbodyConstraints::None);
    drive(pedal(1), 3);
    EXPECT_GT(glm::distance(position(), start), 3.0f) << "released, it drives";
    // Brings the truck to rest so that the next pass pins a standing body.
    truck->set_input_override(DriverInput{.handbrake = true});
    seconds(6);
  }
}

// Bit-for-bit: the same inputs at the same step give the same run.
TEST(TruckDeterminism, SameInputsGiveTheSameTrajectory) {
  // Each call builds its own engine, physics world and scene, so the second run inherits no
  // objects from the first.
  auto run = [] {
    std::vector<float> trace;
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    engine.add_scene("Test", [](engine::Scene& s) {
      auto& ground = s.create("ground");
      ground.transform().set_position({0, -0.5f, 0});
      ground.add_component<engine::BoxCollider>(Vec3(400, 1, 400));
      // The crates form a row at z = -30 from x = -8 to 6. The first rests on the ground and the
      // others drop from growing heights, so contacts are part of the compared result.
      for (int i = 0; i < 8; ++i) {
        auto& crate = s.create("crate");
        crate.transform().set_position({2.0f * i - 8, 0.5f + i * 0.3f, -30});
        crate.add_component<engine::RigidBody>(50);
        crate.add_component<engine::BoxCollider>(Vec3(1));
      }
    });
    engine.load_scene("Test");
    auto& truck = TruckFixture::make_truck(*engine.active_scene(), {0, 0.3f, 0});
    for (int i = 0; i < 600; ++i) {
      // Five seconds of throttle, 2.5 of coasting, then braking, with the steering swinging side
      // to side throughout.
      truck.set_input_override(
          TruckFixture::pedal(i < 300 ? 1.0f : 0.0f, std::sin(i * 0.02f), i >= 450 ? 1.0f : 0.0f));
      engine.step(1.0 / 60.0);
      const Vec3 p = truck.transform().position();
      const engine::Quat q = truck.transform().rotation();
      trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    for (auto* rb : engine.find_objects_of_type<engine::RigidBody>()) {
      const Vec3 p = rb->transform().position();
      trace.insert(trace.end(), {p.x, p.y, p.z});
    }
    return trace;
  };
  const std::vector<float> a = run();
  const std::vector<float> b = run();
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes is stricter than comparing floats: even 0 and -0 would count as different.
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
  // The trace ends with three floats for each of nine bodies, the truck and eight crates. Stepping
  // back over those and the last seven-float frame, then adding 2, reaches z: 4227 - 27 - 7 + 2 =
  // 4195.
  const std::size_t last_truck_z = a.size() - 9 * 3 - 7 + 2;
  EXPECT_LT(a[last_truck_z], -20.0f) << "the run went somewhere";
}

}  // namespace
