/*
 * Checks the minimap's conversion between world positions and map coordinates, where the centre is
 * (0, 0) and the rim is at distance 1, and its camera pose. The fixture builds a real engine with
 * a truck and a map that targets it. The conversion tests read the map straight after
 * set_target(), while the follow test moves the truck and steps the engine first.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/minimap/Minimap.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// A truck at (100, 0, 50) facing world -X (heading 90°), and a map of 80 m radius following it.
struct MinimapTest : ::testing::Test {
  engine::Engine engine;
  engine::GameObject* truck = nullptr;
  engine::Minimap* map = nullptr;
  void SetUp() override {
    engine.add_scene("Test", [](engine::Scene&) {});
    // The scene has to be added and loaded before active_scene() can take the two objects.
    engine.load_scene("Test");
    truck = &engine.active_scene()->create("truck");
    truck->transform().set_pose({100, 0, 50}, engine::euler_degrees(0, 90, 0));
    map = &engine.active_scene()->create("minimap").add_component<engine::Minimap>();
    map->set_target(*truck);
  }
};

// The tolerance is in map units, so 1e-4 is 8 mm at an 80 m radius. It absorbs the rounding left
// by turning through 90°.
void expect_near(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(MinimapTest, HeadingUpPutsWhatIsAheadAtTheTopAndWhatIsRightOnTheRight) {
  EXPECT_NEAR(map->heading_degrees(), 90.0f, 1e-3f);
  expect_near(map->world_to_map({100, 0, 50}), {0, 0});
  expect_near(map->world_to_map({60, 0, 50}), {0, 0.5f});   // 40 m ahead (−X)
  expect_near(map->world_to_map({100, 0, 10}), {0.5f, 0});  // 40 m to its right (−Z)
  EXPECT_FLOAT_EQ(map->icon_rotation_degrees(), 0.0f);
  EXPECT_TRUE(map->on_map({60, 0, 50}));
  // 100 m away is beyond the 80 m radius.
  EXPECT_FALSE(map->on_map({0, 0, 50}));
}

TEST_F(MinimapTest, NorthUpKeepsWorldAxesAndTurnsTheIconInstead) {
  map->heading_up = false;
  expect_near(map->world_to_map({100, 0, 10}), {0, 0.5f});  // north is −Z
  expect_near(map->world_to_map({140, 0, 50}), {0.5f, 0});  // east is +X
  EXPECT_NEAR(map->icon_rotation_degrees(), 90.0f, 1e-3f);
}

TEST_F(MinimapTest, MapToWorldUndoesWorldToMapInEitherMode) {
  for (bool up : {true, false}) {
    map->heading_up = up;
    // With heading up this is 56 m behind and 24 m to the right, so x 156, z 26; with north up it
    // is x 124, z 106.
    const Vec3 p = map->map_to_world({0.3f, -0.7f});
    expect_near(map->world_to_map(p), {0.3f, -0.7f});
  }
}

TEST_F(MinimapTest, FollowsTheTargetEachFrameAsAnOverheadCamera) {
  truck->transform().set_pose({-20, 3, 7}, engine::euler_degrees(0, -45, 0));
  engine.step(1.0 / 60);
  EXPECT_EQ(map->center(), Vec3(-20, 3, 7));
  EXPECT_NEAR(map->heading_degrees(), -45.0f, 1e-3f);
  const engine::Transform& cam = map->transform();
  EXPECT_NEAR(cam.position().y, 3 + map->camera_height, 1e-3f);
  EXPECT_NEAR(glm::dot(cam.forward(), Vec3(0, -1, 0)), 1.0f, 1e-5f) << "looks straight down";
  EXPECT_NEAR(glm::dot(cam.up(), truck->transform().forward()), 1.0f, 1e-5f)
      << "the top of the picture is the truck's heading";

  // The truck pointer must not be used after this; the map keeps the last centre it took.
  engine.destroy(*truck);
  engine.step(1.0 / 60);
  EXPECT_EQ(map->center(), Vec3(-20, 3, 7)) << "a vanished target leaves the map in place";
}

}  // namespace
