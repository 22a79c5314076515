#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatcher.h"
#include "game/models/CivilianModel.h"
#include "game/models/DemoTown.h"
#include "game/models/TownModels.h"
#include "game/models/TruckModel.h"

namespace game {
namespace {

using namespace engine;

// Three paints no palette colour matches, one per truck in garage order.
const TruckLook kLooks[] = {{TruckKind::RearLoader, hex(0x123456)},
                            {TruckKind::SideLoader, hex(0x654321)},
                            {TruckKind::FrontLoader, hex(0x0a0b0c)}};

bool has_colour(const MeshRenderer& r, const Color& c) {
  for (const Vertex& v : r.mesh()->vertices())
    if (v.rgba[0] == unit_to_byte(c.r) && v.rgba[1] == unit_to_byte(c.g) &&
        v.rgba[2] == unit_to_byte(c.b))
      return true;
  return false;
}

// An engine with one loaded scene built by `fn`.
struct World {
  Engine engine;
  explicit World(std::function<void(Scene&)> fn) {
    engine.add_scene("Test", std::move(fn));
    engine.load_scene("Test");
  }
};

TEST(TruckModel, ThreeDistinctTrucksWithTurningAndSteeringWheels) {
  std::vector<TruckRig> rigs;
  World w([&](Scene& s) {
    for (const TruckLook& look : kLooks) rigs.push_back(TruckModel::build(s, look));
  });
  std::set<std::size_t> silhouettes;
  for (const TruckRig& r : rigs) {
    ASSERT_TRUE(r.cab && r.container && r.arm && r.chassis);
    EXPECT_EQ(r.wheels.size(), 6u);
    EXPECT_EQ(r.steer_pivots.size(), 2u);
    silhouettes.insert(r.cab->get_component<MeshRenderer>()->mesh()->triangle_count() * 1000 +
                       r.container->get_component<MeshRenderer>()->mesh()->triangle_count());
    const Aabb b = r.container->get_component<MeshRenderer>()->world_bounds();
    EXPECT_GT(b.max.y, 3.0f);  // a garbage truck's body stands well above the cab's bonnet
  }
  EXPECT_EQ(silhouettes.size(), 3u);
  // Each truck wears its own paint on the cab and the body's stripe, and no other's.
  for (std::size_t i = 0; i < rigs.size(); ++i)
    for (std::size_t j = 0; j < rigs.size(); ++j) {
      SCOPED_TRACE(testing::Message() << "truck " << i << ", paint " << j);
      EXPECT_EQ(has_colour(*rigs[i].cab->get_component<MeshRenderer>(), kLooks[j].paint), i == j);
      EXPECT_EQ(has_colour(*rigs[i].container->get_component<MeshRenderer>(), kLooks[j].paint),
                i == j);
    }

  const TruckRig& r = rigs[0];
  r.set_steering(20.0f);
  const Vec3 front_axle = r.steer_pivots[0]
                              ->get_component_in_children<MeshRenderer>()
                              ->game_object()
                              .transform()
                              .right();
  EXPECT_NEAR(glm::degrees(std::atan2(-front_axle.z, front_axle.x)), 20.0f, 1e-3f);
  // Rear wheels do not steer.
  EXPECT_NEAR(r.wheels[4]->transform().right().z, 0.0f, 1e-5f);
  // Rolling forward one wheel circumference brings a wheel back to its start, half of one
  // turns the top of the wheel to the bottom.
  const float circumference = 2.0f * 3.14159265f * r.wheel_radius;
  r.set_rolled_distance(circumference * 0.5f);
  EXPECT_NEAR(r.wheels[4]->transform().up().y, -1.0f, 1e-4f);
  r.set_rolled_distance(circumference * 0.25f);
  EXPECT_LT(r.wheels[4]->transform().up().z, -0.99f);  // top of the wheel moved forward (-z)

  const Vec3 rest = r.arm->get_component<MeshRenderer>()->world_bounds().center();
  r.set_arm(1.0f);
  EXPECT_GT(glm::length(r.arm->get_component<MeshRenderer>()->world_bounds().center() - rest),
            0.5f);
}

TEST(CivilianModel, FallenPoseLiesOnTheGround) {
  CivilianRig rig;
  World w([&](Scene& s) { rig = CivilianModel::build(s, 2); });
  auto bounds = [&] {
    Aabb b;
    for (auto* r : w.engine.find_objects_of_type<MeshRenderer>()) b.expand(r->world_bounds());
    return b;
  };
  const Aabb standing = bounds();
  EXPECT_NEAR(standing.min.y, 0.0f, 0.05f);
  EXPECT_NEAR(standing.max.y, 1.75f, 0.12f);
  rig.set_fallen(1.0f);
  const Aabb lying = bounds();
  EXPECT_GT(lying.min.y, -0.05f);  // not sunk into the road
  EXPECT_LT(lying.max.y, 0.5f);
  EXPECT_GT(lying.max.z - lying.min.z, 1.4f);  // stretched out along the ground
  rig.set_walk(0.25f);                         // walking after a fall does not pull it up
  EXPECT_LT(bounds().max.y, 2.0f);
}

// Whether the ray from `from` along `dir` meets a face of `m` within `reach` metres.
bool hits(const Mesh& m, const Vec3& from, const Vec3& dir, float reach) {
  for (std::size_t t = 0; t < m.indices().size(); t += 3) {
    const Vec3 a = m.vertices()[m.indices()[t]].position;
    const Vec3 e1 = m.vertices()[m.indices()[t + 1]].position - a;
    const Vec3 e2 = m.vertices()[m.indices()[t + 2]].position - a;
    const Vec3 p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-9f) continue;
    const Vec3 s = from - a;
    const float u = glm::dot(s, p) / det;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(dir, q) / det;
    const float d = glm::dot(e2, q) / det;
    if (u >= 0 && v >= 0 && u + v <= 1 && d >= 0 && d <= reach) return true;
  }
  return false;
}

// The disposal site's fence, built of long panels between its posts, is closed all round at
// panel height but for the gate at -z where the trucks drive in.
TEST(TownModels, DisposalSiteFenceIsClosedButForTheGate) {
  MeshBuilder mb;
  TownModels::disposal_site(mb, {0, 0, 0});
  const Mesh& m = mb.mesh();
  const float half = 18.0f;
  for (int side = 0; side < 4; ++side) {
    const Vec3 out = side == 0   ? Vec3(0, 0, 1)
                     : side == 1 ? Vec3(1, 0, 0)
                     : side == 2 ? Vec3(0, 0, -1)
                                 : Vec3(-1, 0, 0);
    const Vec3 along{out.z, 0, -out.x};
    // Halfway between posts, where only a panel can close the fence.
    for (float s = -16.5f; s < half; s += 3.0f) {
      const Vec3 on_line = out * half + along * s + Vec3(0, 1.2f, 0);
      const bool gate = side == 2 && std::abs(s) < 6.0f;
      EXPECT_EQ(hits(m, on_line + out * 0.5f, -out, 1.0f), !gate) << "side " << side << " at " << s;
    }
  }
}

// A block's pavement is a ring round its lot: seen from above the block is closed, the
// pavement's top at 0.15 m and the lot's at 0.18 m, and nothing of the pavement lies under the
// lot (it would be shaded there, then covered).
TEST(TownModels, ABlocksPavementIsARingRoundItsLot) {
  MeshBuilder mb;
  TownModels::block_ground(mb, {0, 0, 0}, {40, 30}, 4);
  const Mesh& m = mb.mesh();
  const Vec3 down{0, -1, 0};
  struct Case {
    float x, z;
    bool pavement;
  };
  for (const Case& c : {Case{0, 14, true},
                        {0, -14, true},
                        {19, 0, true},
                        {-19, 0, true},
                        {17, 13, true},
                        {-17.5f, -12.5f, true},
                        {0, 0, false},
                        {15.5f, 10.5f, false},
                        {-15.5f, -10.5f, false}}) {
    SCOPED_TRACE(::testing::Message() << "at " << c.x << ", " << c.z);
    EXPECT_TRUE(hits(m, {c.x, 1, c.z}, down, 2));  // closed from above
    // Just under the lot's top, over the pavement's.
    EXPECT_EQ(hits(m, {c.x, 0.165f, c.z}, down, 0.03f), c.pavement);
  }
}

TEST(DemoTown, BuildsATownWhoseStaticPartsMergeIntoFewBatches) {
  DemoTown::Objects objects;
  World w([&](Scene& s) { objects = DemoTown::build_town(s, kLooks); });
  ASSERT_TRUE(objects.camera && objects.truck.root && objects.marker);
  EXPECT_EQ(Camera::active(), objects.camera->get_component<Camera>());
  ASSERT_NE(Light::main(), nullptr);
  StaticBatcher batcher;
  batcher.update(w.engine.find_objects_of_type<MeshRenderer>());
  EXPECT_GE(batcher.source_count(), 20u);
  EXPECT_LE(batcher.batches().size(), 40u);
  DemoTown::animate(objects, 2.0f);
  EXPECT_NE(objects.marker->texture_offset(), Vec2(0.0f));
}

}  // namespace
}  // namespace game
