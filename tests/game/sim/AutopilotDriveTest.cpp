#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "DriveFixture.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "game/sim/Autopilot.h"
#include "game/sim/PointerQueue.h"
#include "game/sim/RouteDriver.h"

using engine::Vec3;

namespace {

TEST(RouteDriverTest, PlansInTheRightHandLaneWhicheverWayTheRoadIsDriven) {
  const game::RoadNetwork roads = simtest::l_roads();
  // North up the first road: right is +x. Back south: right is −x. East on the second: +z.
  struct Case {
    Vec3 from, to;
    float (*side)(const Vec3&);  // signed metres right of the centre line
  };
  for (const Case& c : {
           Case{{0, 0, -10}, {0, 0, -100}, [](const Vec3& p) { return p.x; }},
           Case{{0, 0, -100}, {0, 0, -10}, [](const Vec3& p) { return -p.x; }},
           Case{{10, 0, -120}, {70, 0, -120}, [](const Vec3& p) { return p.z + 120; }},
       }) {
    const auto route = game::RouteDriver::plan(&roads, c.from, c.to - c.from, c.to, 1.5f);
    ASSERT_GE(route.size(), 2u);
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
      EXPECT_NEAR(c.side(route[i]), 1.5f, 1e-3f) << i;
    EXPECT_EQ(route.back(), c.to) << "the route ends at the target itself";
  }
  // A right turn swings wide: its corner is taken on the centre line and the lane rejoined
  // after it. A left turn keeps its corner 1.5 m inside both lanes.
  auto has = [](const std::vector<Vec3>& route, Vec3 p) {
    return std::any_of(route.begin(), route.end(),
                       [&](const Vec3& q) { return glm::length(q - p) < 1e-3f; });
  };
  EXPECT_TRUE(has(game::RouteDriver::plan(&roads, {0, 0, -10}, {0, 0, -1}, {70, 0, -120}, 1.5f),
                  {0, 0, -120}));
  EXPECT_TRUE(has(game::RouteDriver::plan(&roads, {70, 0, -120}, {-1, 0, 0}, {0, 0, -10}, 1.5f),
                  {-1.5f, 0, -121.5f}));
}

// The autopilot alone on the fixture road, stepped frame by frame.
struct Drive {
  game::RoadNetwork roads = simtest::l_roads();
  engine::Engine engine;
  engine::PhysicsWorld physics{engine};
  engine::UiSystem ui;
  game::PointerQueue pointer{engine, ui};
  game::SceneLookups lookups;
  std::ostringstream out;
  std::unique_ptr<game::Autopilot> pilot;
  engine::TruckController* truck = nullptr;

  explicit Drive(Vec3 destination) {
    game::SimSetup setup{engine, lookups, 1};
    simtest::drive_setup(roads, destination)(setup);
    lookups.complete_defaults();
    engine.load_scene("Road");
    truck = lookups.truck();
    pilot = std::make_unique<game::Autopilot>(engine, pointer, lookups, out);
    for (int i = 0; i < 60; ++i) engine.step(1.0 / 60.0);  // settle on the wheels
  }
  Vec3 pos() const { return truck->transform().position(); }
  // Drives until the autopilot ends; `each` sees every frame.
  template <class F>
  game::Autopilot::Status drive(double timeout, F&& each) {
    pilot->start_drive_to_destination(timeout);
    while (pilot->update() == game::Autopilot::Status::Running) {
      engine.step(1.0 / 60.0);
      each();
    }
    return pilot->status();
  }
};

TEST(DriveTest, DrivesUpAStraightRoadInItsLaneAndStopsAtTheTarget) {
  Drive d({1.5f, 0, -100});
  auto pos = [&] { return d.pos(); };
  float worst = 0.0f, leftmost = 10.0f;
  const auto s = d.drive(60, [&] {
    if (pos().z < -20 && pos().z > -90) worst = std::max(worst, std::abs(pos().x - 1.5f));
    leftmost = std::min(leftmost, pos().x);
  });
  EXPECT_GT(leftmost, 0.0f) << "crossed the centre line";
  EXPECT_EQ(s, game::Autopilot::Status::Succeeded) << d.pilot->failure();
  EXPECT_LT(worst, 0.6f);
  EXPECT_NEAR(pos().z, -100.0f, 3.0f);
}

TEST(DriveTest, TakesARightAngleTurnClearOfTheInnerKerbAndBackInItsLane) {
  Drive d({70, 0, -118.5f});
  // Where the inner kerb's corner (5 m from both centre lines) would have a lamp post.
  const Vec3 post{5.0f, 0.0f, -115.0f};
  float clearance = 100.0f;  // m from the post to the truck's 2.5 m × 8 m body
  int off_road = 0, wrong_lane = 0;
  const auto s = d.drive(90, [&] {
    const Vec3 local = d.truck->transform().inverse_transform_point(post);
    const float dx = std::max(0.0f, std::abs(local.x) - 1.25f);
    const float dz = std::max(0.0f, std::abs(local.z) - 4.0f);
    clearance = std::min(clearance, std::hypot(dx, dz));
    off_road += !d.roads.on_road(d.pos());
    wrong_lane += d.pos().x > 30 && d.pos().z < -120.0f;
  });
  EXPECT_EQ(s, game::Autopilot::Status::Succeeded) << d.pilot->failure();
  EXPECT_GT(clearance, 0.5f) << "the truck cut the corner";
  EXPECT_EQ(off_road, 0) << "frames with the truck off the road";
  EXPECT_EQ(wrong_lane, 0) << "frames in the oncoming lane well after the turn";
  EXPECT_LT(std::hypot(d.pos().x - 70, d.pos().z + 118.5f), 3.0f);
}

TEST(DriveTest, TheTimeoutEndsADriveThatCannotArrive) {
  Drive d({70, 0, -118.5f});
  EXPECT_EQ(d.drive(3, [] {}), game::Autopilot::Status::Failed);
  EXPECT_NE(d.pilot->failure().find("did not reach the destination in time"), std::string::npos);
}

TEST(DriveTest, StopsShortOfWhatStandsInItsLaneAndGoesOnWhenItMoves) {
  for (bool civilian : {false, true}) {
    Drive d({1.5f, 0, -110});
    // A parked van, or a civilian (a trigger volume tagged as the game tags them), at z −60.
    engine::GameObject& thing = d.engine.active_scene()->create("Thing");
    thing.transform().set_position({1.5f, 1.0f, -60});
    auto& box = thing.add_component<engine::BoxCollider>(Vec3(2.5f, 2.0f, 1.0f));
    if (civilian) {
      box.set_trigger(true);
      thing.set_tag("TrafficCar");
    }
    const float front_limit = -60 + 0.5f + 4.0f;  // the truck's origin is 4 m behind its front
    bool ran_into = false;
    EXPECT_EQ(d.drive(25, [&] { ran_into = ran_into || d.pos().z < front_limit; }),
              game::Autopilot::Status::Failed);
    EXPECT_FALSE(ran_into) << civilian;
    EXPECT_LT(std::abs(d.truck->speed_kmh()), 1.0f) << "not standing in front of it";
    EXPECT_LT(d.pos().z, -30.0f) << "stopped far too early";

    thing.set_active(false);
    EXPECT_EQ(d.drive(40, [] {}), game::Autopilot::Status::Succeeded) << d.pilot->failure();
  }
}

}  // namespace
