#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/scenes/RouteTracker.h"
#include "game/town/GameContent.h"

using engine::Vec3;
using game::RoadNetwork;
using game::RouteTracker;

namespace {

Vec3 flat(const Vec3& v) {
  return {v.x, 0.0f, v.z};
}

float length_of(const std::vector<Vec3>& line) {
  float sum = 0.0f;
  for (std::size_t i = 1; i < line.size(); ++i) sum += glm::length(flat(line[i] - line[i - 1]));
  return sum;
}

// Every metre of every segment lies on a road surface, and the line ends at `destination`.
void expect_along_roads(const RoadNetwork& roads, const std::vector<Vec3>& line,
                        const Vec3& destination) {
  ASSERT_GE(line.size(), 2u);
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Vec3 a = line[i - 1], b = line[i];
    const int steps = std::max(1, static_cast<int>(glm::length(b - a)));
    for (int k = 0; k <= steps; ++k) {
      const Vec3 p = a + (b - a) * (static_cast<float>(k) / steps);
      EXPECT_TRUE(roads.on_road(p))
          << "segment " << i << " leaves the road at " << p.x << ", " << p.z;
    }
  }
  EXPECT_LT(glm::length(line.back() - destination), 1e-3f);
}

struct RouteTrackerTest : ::testing::Test {
  game::GameContent content = game::GameContent::load(game::GameContent::default_dir());
  const RoadNetwork& roads = content.town().roads();
  // Mission 2's start and its first collection point: a route with several junctions.
  const game::GameContent::Mission& mission = content.missions().at(1);
  Vec3 start = mission.start.position;
  Vec3 heading = Vec3(-std::sin(glm::radians(mission.start.yaw_degrees)), 0.0f,
                      -std::cos(glm::radians(mission.start.yaw_degrees)));
  Vec3 destination = mission.stops.at(0).spot.on_road;
};

TEST_F(RouteTrackerTest, DrivingTheRouteShortensItWithoutPlanningAgain) {
  RouteTracker t(roads);
  ASSERT_TRUE(t.update(start, heading, destination));
  const std::vector<Vec3> planned = t.points();
  expect_along_roads(roads, planned, destination);
  EXPECT_GT(planned.size(), 3u) << "a route that turns at junctions";
  EXPECT_EQ(t.plans(), 1);

  // Along the route 2 m at a time, 2.5 m to the right of the centre line, as in a lane.
  float left = length_of(planned);
  for (std::size_t i = 1; i + 1 < planned.size(); ++i) {
    const Vec3 along = flat(planned[i] - planned[i - 1]);
    const float len = glm::length(along);
    if (len < 1e-3f) continue;
    const Vec3 dir = along / len, right{-dir.z, 0.0f, dir.x};
    for (float s = 0.0f; s < len; s += 2.0f) {
      t.update(planned[i - 1] + dir * s + right * 2.5f, dir, destination);
      const float now = length_of(t.points());
      EXPECT_LE(now, left + 1e-3f) << "the route only gets shorter";
      left = now;
      EXPECT_LT(glm::length(flat(t.points().front() - (planned[i - 1] + dir * s))), 3.0f)
          << "it starts where the truck is";
      EXPECT_TRUE(glm::length(t.points().back() - destination) < 1e-3f);
    }
  }
  EXPECT_EQ(t.plans(), 1) << "staying on the route never plans it again";
  EXPECT_LT(left, 20.0f);
}

TEST_F(RouteTrackerTest, AWrongTurnPlansAgainFromWhereTheTruckIs) {
  RouteTracker t(roads);
  t.update(start, heading, destination);
  const std::vector<Vec3> planned = t.points();
  // The first junction the route passes, and a road there that the route does not take.
  int node = -1;
  std::size_t at = 0;
  for (std::size_t i = 1; i + 1 < planned.size() && node < 0; ++i)
    for (std::size_t n = 0; n < roads.nodes().size(); ++n)
      if (glm::length(flat(planned[i] - roads.nodes()[n].position)) < 0.01f) {
        node = static_cast<int>(n);
        at = i;
      }
  ASSERT_GE(node, 0);
  const Vec3 junction = planned[at];
  const Vec3 route_out = glm::normalize(flat(planned[at + 1] - junction));
  const Vec3 route_in = glm::normalize(flat(junction - planned[at - 1]));
  std::vector<Vec3> wrong;
  for (const auto& r : roads.roads()) {
    if (r.from != node && r.to != node) continue;
    std::vector<Vec3> line = r.centre;
    if (r.to == node) std::reverse(line.begin(), line.end());
    const Vec3 out = glm::normalize(flat(line[1] - line[0]));
    // Neither the way on nor back the way it came.
    if (glm::dot(out, route_out) < 0.9f && glm::dot(out, -route_in) < 0.9f) wrong = line;
  }
  ASSERT_FALSE(wrong.empty()) << "a junction with another road";

  // Up to the junction on the route, then 40 m down the other road.
  t.update(junction - route_in * 5.0f, route_in, destination);
  ASSERT_EQ(t.plans(), 1);
  const Vec3 dir = glm::normalize(flat(wrong[1] - wrong[0]));
  int planned_at = -1;
  for (int m = 1; m <= 40; ++m) {
    const Vec3 p = junction + dir * static_cast<float>(m);
    t.update(p, dir, destination);
    if (t.plans() == 2 && planned_at < 0) planned_at = m;
  }
  ASSERT_GT(planned_at, 0) << "the wrong turn was never noticed";
  EXPECT_LE(planned_at, static_cast<int>(RouteTracker::kOffRoute) + 4)
      << "noticed within a few metres of leaving the route";
  EXPECT_EQ(t.plans(), 2) << "and planned once, not every frame";
  const auto& again = t.points();
  expect_along_roads(roads, again, destination);
  const Vec3 truck = junction + dir * 40.0f;
  EXPECT_LT(glm::length(flat(again.front() - truck)), 3.0f);
  // The new way leaves the way the truck now faces (round the block, not a turn on the spot).
  EXPECT_GT(glm::dot(glm::normalize(flat(again[1] - again[0])), dir), 0.0f);
}

TEST_F(RouteTrackerTest, ANewDestinationPlansAgainAndClearForgets) {
  RouteTracker t(roads);
  t.update(start, heading, destination);
  const Vec3 next = mission.stops.at(1).spot.on_road;
  EXPECT_TRUE(t.update(start, heading, next));
  EXPECT_EQ(t.plans(), 2);
  expect_along_roads(roads, t.points(), next);
  t.clear();
  EXPECT_TRUE(t.points().empty());
}

}  // namespace
