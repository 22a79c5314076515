#include <gtest/gtest.h>

#include "game/town/RoadNetwork.h"

using engine::Vec3;
using game::RoadNetwork;

namespace {

// A square block of four roads, with the west road bent outwards through (-20, 0, 50).
RoadNetwork square() {
  RoadNetwork n;
  const int sw = n.add_node({0, 0, 0}), se = n.add_node({100, 0, 0});
  const int ne = n.add_node({100, 0, 100}), nw = n.add_node({0, 0, 100});
  n.add_road(sw, se, 10);
  n.add_road(se, ne, 10);
  n.add_road(ne, nw, 10);
  n.add_road(nw, sw, 10, {{-20, 0, 50}});
  return n;
}

float route_length(const std::vector<Vec3>& pts) {
  float s = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) s += glm::length(pts[i] - pts[i - 1]);
  return s;
}

TEST(RoadNetworkTest, ClosestPointAndOnRoad) {
  auto n = square();
  auto p = n.closest_point({50, 0, 3});
  EXPECT_EQ(p.road, 0);
  EXPECT_NEAR(p.along, 50, 1e-4);
  EXPECT_NEAR(p.distance, 3, 1e-4);
  EXPECT_TRUE(n.on_road({50, 0, 4.9f}));
  EXPECT_FALSE(n.on_road({50, 0, 5.1f}));
  EXPECT_TRUE(n.on_road({-19, 0, 50})) << "the curved road's bend is road too";
  EXPECT_FALSE(n.on_road({50, 0, 50}));
}

TEST(RoadNetworkTest, RoutesTakeTheShorterWayAlongTheRoads) {
  auto n = square();
  // From the south road to the north road: east (100 + 100 + 50 + 50 = 200 m from mid-south
  // round to mid-north) beats the bent west road.
  auto r = n.route({60, 0, 0}, {60, 0, 100});
  ASSERT_FALSE(r.empty());
  EXPECT_NEAR(route_length(r), 40 + 100 + 40, 1e-3);
  for (const auto& p : r) EXPECT_TRUE(n.on_road(p)) << p.x << "," << p.z;
  EXPECT_EQ(r.back(), Vec3(60, 0, 100));

  // Along the same road, backwards.
  auto back = n.route({80, 0, 0}, {20, 0, 0});
  EXPECT_NEAR(route_length(back), 60, 1e-3);

  // Through the bend: from the west road's middle to the south-west corner.
  auto bend = n.route({-20, 0, 50}, {5, 0, 0});
  EXPECT_NEAR(route_length(bend), glm::length(Vec3(20, 0, 50)) + 5, 1e-3);
}

TEST(RoadNetworkTest, DisconnectedRoadsGiveNoRoute) {
  auto n = square();
  const int a = n.add_node({500, 0, 500}), b = n.add_node({600, 0, 500});
  n.add_road(a, b, 10);
  EXPECT_TRUE(n.route({50, 0, 0}, {550, 0, 500}).empty());
  EXPECT_THROW(n.add_road(a, a, 10), std::invalid_argument);
}

}  // namespace
