#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/CivilianModel.h"
#include "engine/render/DemoTown.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/TruckModel.h"

namespace engine {
namespace {

// An engine with one loaded scene built by `fn`.
struct World {
  Engine engine;
  explicit World(std::function<void(Scene&)> fn) {
    engine.add_scene("Test", std::move(fn));
    engine.load_scene("Test");
  }
  Scene& scene() { return *engine.active_scene(); }
};

TEST(Camera, ActiveIsTheEnabledOneOnAnActiveObjectWithHighestDepth) {
  Camera *chase = nullptr, *cutscene = nullptr, *loading = nullptr;
  World w([&](Scene& s) {
    chase = &s.create("Chase").add_component<Camera>();
    cutscene = &s.create("Cutscene").add_component<Camera>();
    cutscene->set_depth(5);
    loading = &s.create("Loading").add_component<Camera>();
    loading->set_depth(2);
  });
  EXPECT_EQ(Camera::active(), cutscene);
  cutscene->game_object().set_active(false);
  EXPECT_EQ(Camera::active(), loading);
  loading->set_enabled(false);
  EXPECT_EQ(Camera::active(), chase);
  chase->game_object().set_active(false);
  EXPECT_EQ(Camera::active(), nullptr);
  cutscene->game_object().set_active(true);
  EXPECT_EQ(Camera::active(), cutscene);
}

TEST(Camera, ViewLooksAlongForwardAndIgnoresScale) {
  Camera* cam = nullptr;
  World w([&](Scene& s) {
    GameObject& o = s.create("Cam");
    o.transform().set_local_position({0, 10, 0});
    o.transform().set_local_scale({3, 3, 3});
    o.transform().look_at({0, 0, -10});
    cam = &o.add_component<Camera>(60.0f, 0.5f, 100.0f);
  });
  const Vec4 clip = cam->projection_matrix(16.0f / 9.0f) * cam->view_matrix() * Vec4(0, 0, -10, 1);
  EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-4f);
  EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-4f);
  const Vec4 behind = cam->view_matrix() * Vec4(0, 20, 10, 1);
  EXPECT_GT(behind.z, 0.0f);  // view space looks down -z; behind the camera is +z
}

TEST(Material, TextureOffsetBySlotDefaultsToZero) {
  Material m("ParkingMarker");
  EXPECT_EQ(m.texture_offset(), Vec2(0.0f));
  m.set_texture_offset("_MainTex", {0.0f, 0.25f});
  EXPECT_EQ(m.texture_offset(Material::kMainTex), Vec2(0.0f, 0.25f));
  EXPECT_EQ(m.texture_offset("_BumpMap"), Vec2(0.0f));
  EXPECT_EQ(m.texture_scale(), Vec2(1.0f));
}

TEST(StaticBatcher, MergesPerMaterialAndChunkAndRebuildsOnlyOnChange) {
  auto other = std::make_shared<Material>("Glass");
  MeshBuilder mb;
  mb.box({0, 0.5f, 0}, {1, 1, 1}, Color::white());
  auto box = mb.build_shared();
  std::vector<GameObject*> objects;
  World w([&](Scene& s) {
    const Vec3 at[] = {{1, 0, 1}, {10, 0, 5}, {70, 0, 1}, {2, 0, 2}};
    for (int i = 0; i < 4; ++i) {
      GameObject& o = s.create("Piece");
      o.transform().set_local_position(at[i]);
      o.add_component<MeshRenderer>(box, i == 3 ? other : Material::vertex_lit(), true);
      objects.push_back(&o);
    }
    s.create("Dynamic").add_component<MeshRenderer>(box, nullptr, false);
  });
  StaticBatcher batcher(64.0f);
  auto renderers = [&] { return w.engine.find_objects_of_type<MeshRenderer>(); };
  ASSERT_TRUE(batcher.update(renderers()));
  // Chunk (0,0) vertex-lit: two boxes; chunk (1,0): one; chunk (0,0) glass: one.
  ASSERT_EQ(batcher.batches().size(), 3u);
  std::size_t merged = 0;
  for (const auto& b : batcher.batches()) {
    merged += b.sources;
    EXPECT_EQ(b.mesh->triangle_count(), b.sources * 12);
  }
  EXPECT_EQ(merged, 4u);  // the dynamic renderer is left to draw itself
  const auto& first = batcher.batches().front();
  EXPECT_NEAR(first.bounds.max.x, 10.5f, 1e-4f);  // baked in world space

  EXPECT_FALSE(batcher.update(renderers()));
  objects[2]->set_active(false);
  EXPECT_TRUE(batcher.update(renderers()));
  EXPECT_EQ(batcher.batches().size(), 2u);
  box->edit_vertices();
  EXPECT_TRUE(batcher.update(renderers()));
}

TEST(TruckModel, ThreeDistinctTrucksWithTurningAndSteeringWheels) {
  std::vector<TruckRig> rigs;
  World w([&](Scene& s) {
    for (TruckKind k : {TruckKind::RearLoader, TruckKind::SideLoader, TruckKind::FrontLoader})
      rigs.push_back(TruckModel::build(s, k));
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
  EXPECT_NE(TruckModel::body_color(TruckKind::RearLoader),
            TruckModel::body_color(TruckKind::SideLoader));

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

TEST(DemoTown, BuildsATownWhoseStaticPartsMergeIntoFewBatches) {
  DemoTown::Objects objects;
  World w([&](Scene& s) { objects = DemoTown::build_town(s); });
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
}  // namespace engine
