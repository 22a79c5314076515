/*
 * Builds the town from the game's content with a truck at the first mission's start, then steps
 * the engine to see that the truck comes to rest there at road height.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/TruckController.h"
#include "game/scenes/TownBuilder.h"
#include "game/town/GameContent.h"

namespace {

TEST(TownBuilderTest, TheTownStandsAndATruckDrivesOnItsRoads) {
  engine::Engine e;
  engine::PhysicsWorld physics(e);
  const auto content = game::GameContent::load(game::GameContent::default_dir());
  game::TownBuilder::Result town;
  engine::GameObject* truck = nullptr;
  // The lambda fills `town` and `truck` by reference when the scene loads, so both are read only
  // after `load_scene`.
  e.add_scene("Town", [&](engine::Scene& s) {
    town = game::TownBuilder::build(s, content.town());
    truck = &s.create("Truck");
    const auto& start = content.missions()[0].start;
    truck->transform().set_position(start.position + engine::Vec3(0, 1.0f, 0));
    truck->transform().set_rotation(engine::euler_degrees(0, start.yaw_degrees, 0));
    truck->add_component<engine::TruckController>(content.trucks()[0].tuning);
  });
  e.load_scene("Town");
  ASSERT_GT(town.hit_able.size(), 100u);
  for (auto* o : town.hit_able) EXPECT_EQ(o->tag(), "HitAble");
  EXPECT_GT(e.find_objects_of_type<engine::MeshRenderer>().size(), 200u);

  // 180 steps of 1/60 s give the truck 3 s to drop from 1 m up and come to rest.
  for (int i = 0; i < 180; ++i) e.step(1.0 / 60);  // settles on its suspension
  const auto rest = truck->transform().position();
  EXPECT_NEAR(rest.y, 0.0f, 0.5f) << "rests on the road, not under or above it";
  const auto start = content.missions()[0].start.position;
  EXPECT_LT(glm::length(engine::Vec2(rest.x - start.x, rest.z - start.z)), 0.5f);
}

}  // namespace
