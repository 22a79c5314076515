/*
 * Walks a NavAgent through a real Engine frame by frame and checks NavGround's path search on its
 * own. The fixture loads a scene with one walker at (0, 1, 0), gives it a speed of 2 and runs one
 * frame, so with the default step of 0.1 s a frame is worth 0.2 m. Tests set a destination,
 * advance with frames() and then read position, yaw and walking state. Until a test calls
 * set_ground() the agent walks in a straight line; with a ground it follows the corners of a found
 * path.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGround.h"

using engine::NavAgent;
using engine::NavGround;
using engine::Vec2;
using engine::Vec3;

namespace {

struct NavAgentTest : ::testing::Test {
  engine::Engine engine;
  NavAgent* agent = nullptr;

  void SetUp() override {
    engine.add_scene("S", [](engine::Scene& s) {
      auto& o = s.create("walker");
      o.transform().set_position({0.0f, 1.0f, 0.0f});
      o.add_component<NavAgent>();
    });
    engine.load_scene("S");
    // A plain pointer into the loaded scene; the fixture does not own the component.
    agent = engine.find_object_of_type<NavAgent>().get();
    agent->set_speed(2.0f);
    frames(1);  // the agent's first frame
  }
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine.step(dt);
  }
  Vec3 position() const { return agent->transform().position(); }
  float yaw() const { return engine::yaw_degrees_of(agent->transform().forward()); }
};

TEST_F(NavAgentTest, WalksAtItsSpeedAndStopsExactlyOnTheDestinationKeepingItsHeight) {
  ASSERT_TRUE(agent->set_destination({3.0f, 7.0f, 0.0f}));
  EXPECT_TRUE(agent->has_path());
  // Only the horizontal distance counts: with the heights 1 and 7 included it would be about 6.7,
  // not 3.
  EXPECT_FLOAT_EQ(agent->remaining_distance(), 3.0f);

  // Five frames of 0.1 s at 2 m/s cover 1 m, which leaves 2 of the 3 m.
  frames(5);
  EXPECT_NEAR(position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(agent->remaining_distance(), 2.0f, 1e-5f);
  EXPECT_NEAR(agent->velocity().x, 2.0f, 1e-4f);
  EXPECT_TRUE(agent->is_walking());

  frames(10);  // 3 m more than the 2 m left: no overshoot
  EXPECT_NEAR(position().x, 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(position().y, 1.0f) << "the destination's height is not the ground's";
  EXPECT_TRUE(agent->arrived());
  EXPECT_FALSE(agent->is_walking());
  // Velocity is read after a further frame, one that begins with the agent already arrived.
  frames(1);
  EXPECT_FLOAT_EQ(agent->velocity().x, 0.0f);
}

TEST_F(NavAgentTest, StoppingDistanceIsKeptAndADestinationInsideItNeedsNoStep) {
  agent->set_stopping_distance(0.5f);
  agent->set_destination({0.0f, 0.0f, -4.0f});
  // 30 frames are enough for 6 m, so it is the stopping distance that ends the walk, at -4 + 0.5 =
  // -3.5.
  frames(30);
  EXPECT_NEAR(position().z, -3.5f, 1e-5f);
  EXPECT_TRUE(agent->arrived());
  EXPECT_NEAR(agent->remaining_distance(), 0.5f, 1e-5f);

  // The new target is 0.3 m away, inside the 0.5 m, so the agent counts as arrived before another
  // frame has run.
  agent->set_destination({0.3f, 0.0f, -3.5f});
  EXPECT_TRUE(agent->arrived());
  EXPECT_FALSE(agent->is_walking());
}

TEST_F(NavAgentTest, HaltsWhileFrozenOrDisabledAndGoesOnAfterwards) {
  agent->set_destination({10.0f, 0.0f, 0.0f});
  frames(2);
  const float x = position().x;
  engine.set_time_scale(0.0);
  frames(10);
  EXPECT_FLOAT_EQ(position().x, x);
  EXPECT_TRUE(agent->is_walking()) << "a frozen walker keeps its walking pose";
  engine.set_time_scale(1.0);
  agent->set_enabled(false);
  frames(3);
  EXPECT_FLOAT_EQ(position().x, x);
  agent->set_enabled(true);
  // One frame adds exactly one step of 0.2 m: the time spent frozen or disabled is not made up.
  frames(1);
  EXPECT_NEAR(position().x, x + 0.2f, 1e-5f);
}

TEST_F(NavAgentTest, AskingForTheSameDestinationEveryFrameDoesNotRestartTheWalk) {
  // The cutscene sets the destination to the truck's position once per frame.
  const Vec3 target{0.0f, 0.0f, 5.0f};
  // 5 m at 0.2 m a frame takes 25 frames; a walk restarted by each call would take more. The limit
  // of 100 only keeps a failing test from looping forever.
  int steps = 0;
  while (!agent->arrived() && steps < 100) {
    agent->set_destination(target);
    frames(1);
    ++steps;
  }
  EXPECT_EQ(steps, 25);
  agent->set_destination(target);
  EXPECT_TRUE(agent->arrived());

  agent->set_destination({0.0f, 0.0f, 4.0f});  // the target moved: a new walk back
  EXPECT_TRUE(agent->is_walking());
  frames(5);
  EXPECT_NEAR(position().z, 4.0f, 1e-5f);
}

TEST_F(NavAgentTest, TurnsTowardItsWalkingDirectionAtItsAngularSpeed) {
  agent->set_angular_speed(90.0f);
  agent->set_destination({-20.0f, 0.0f, 0.0f});  // yaw +90 from the start yaw 0
  // 90 degrees per second is 9 per frame, so 9 frames give 81. The five frames after that could
  // turn it to 126, but the yaw must stop at 90.
  frames(1);
  EXPECT_NEAR(yaw(), 9.0f, 1e-3f);
  frames(8);
  EXPECT_NEAR(yaw(), 81.0f, 1e-3f);
  frames(5);
  EXPECT_NEAR(yaw(), 90.0f, 1e-3f) << "stops turning once facing the way it walks";

  // After 14 frames the walker is near x = -2.8, so the new heading is about yaw 176. From 90 the
  // short way is upward, and the first frame gives 99 rather than 81.
  agent->set_destination({-10.0f, 0.0f, 100.0f});  // behind-left: the short way round
  frames(1);
  EXPECT_NEAR(yaw(), 99.0f, 1e-2f);

  agent->set_update_rotation(false);
  frames(5);
  EXPECT_NEAR(yaw(), 99.0f, 1e-2f);
}

// An L of walkable strips around a block: from (0,0) to (10,10) the straight line crosses the
// block (x 2..10, z -inf..8), so the walker must go up the left strip and along the top one.
std::shared_ptr<NavGround> around_a_block() {
  // The two strips overlap in x -1..2, z 8..11, and that shared square is what joins them into one
  // walkable region. The island touches neither.
  auto g = std::make_shared<NavGround>();
  g->add_area({-1.0f, -1.0f}, {2.0f, 11.0f});  // left strip, x -1..2
  g->add_area({-1.0f, 8.0f}, {11.0f, 11.0f});  // top strip, z 8..11
  g->add_area({20.0f, 0.0f}, {25.0f, 5.0f});   // an island nobody can reach
  return g;
}

TEST_F(NavAgentTest, OnAGroundItWalksAroundABlockAndStaysOnWalkableGround) {
  auto ground = around_a_block();
  agent->set_ground(ground);
  agent->set_speed(3.0f);
  ASSERT_TRUE(agent->set_destination({10.0f, 0.0f, 10.0f}));
  EXPECT_GT(agent->corners().size(), 1u) << "not straight through the block";
  EXPECT_GT(agent->remaining_distance(), glm::length(Vec2(10.0f, 10.0f)));

  // The position is checked in every frame, since a path with valid corners could still cut across
  // the block between them. At 0.3 m a frame the limit allows 30 m, while the shortest way round
  // the corner (2, 8) is about 16.5 m.
  for (int i = 0; i < 100 && !agent->arrived(); ++i) {
    frames(1);
    EXPECT_TRUE(ground->contains({position().x, position().z}))
        << "off the walkable ground at " << position().x << ", " << position().z;
  }
  EXPECT_TRUE(agent->arrived());
  EXPECT_NEAR(position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(position().z, 10.0f, 1e-4f);
}

TEST_F(NavAgentTest, OnAGroundUnreachableAndOffGroundDestinations) {
  agent->set_ground(around_a_block());
  agent->set_destination({0.0f, 0.0f, 5.0f});
  frames(1);
  // Taken in the middle of a walk, so the refused destination must also cancel the walk under way
  // and not just fail to start a new one.
  const Vec3 before = position();

  EXPECT_FALSE(agent->set_destination({22.0f, 0.0f, 2.0f})) << "the island is cut off";
  EXPECT_FALSE(agent->has_path());
  frames(5);
  EXPECT_EQ(position(), before);

  // Inside the block: the walker goes to the nearest walkable point instead.
  ASSERT_TRUE(agent->set_destination({3.0f, 0.0f, 5.0f}));
  // The closest point of the left strip to (3, 5) lies on its edge at x = 2, and 60 frames allow
  // 12 m to get there.
  frames(60);
  EXPECT_TRUE(agent->arrived());
  EXPECT_NEAR(position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(position().z, 5.0f, 1e-4f);
}

TEST(NavGroundTest, PathsAreStraightWhenClearAndCutCornersOnlyOverWalkableGround) {
  NavGround g;
  g.add_area({0.0f, 0.0f}, {10.0f, 2.0f});
  g.add_area({8.0f, 0.0f}, {10.0f, 10.0f});  // an L: along the bottom, then up the right side

  auto straight = g.find_path({1.0f, 1.0f}, {9.0f, 1.0f});
  ASSERT_TRUE(straight);
  // A path leaves out its start, so a clear line gives the destination alone and the bend below
  // gives one turn plus the destination.
  ASSERT_EQ(straight->size(), 1u);
  EXPECT_EQ((*straight)[0], Vec2(9.0f, 1.0f));

  auto bend = g.find_path({1.0f, 1.0f}, {9.0f, 9.0f});
  ASSERT_TRUE(bend);
  ASSERT_EQ(bend->size(), 2u);
  Vec2 at{1.0f, 1.0f};
  // Each leg runs from the previous corner, beginning at the start point. The direct line must not
  // be clear, as its middle (5, 5) lies in neither area.
  for (const Vec2& c : *bend) {
    EXPECT_TRUE(g.segment_clear(at, c));
    at = c;
  }
  EXPECT_EQ(bend->back(), Vec2(9.0f, 9.0f));
  EXPECT_FALSE(g.segment_clear({1.0f, 1.0f}, {9.0f, 9.0f}));

  auto from_outside = g.find_path({-3.0f, 1.0f}, {5.0f, 1.0f});
  ASSERT_TRUE(from_outside);
  EXPECT_EQ(from_outside->front(), Vec2(0.0f, 1.0f)) << "first back onto walkable ground";
}

}  // namespace
