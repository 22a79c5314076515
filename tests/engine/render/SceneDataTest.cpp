#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/BoxScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/StaticBatcher.h"

namespace engine {
namespace {

// An engine with one loaded scene built by `fn`.
struct World {
  Engine engine;
  // The engine keeps fn and runs it again if the scene is reloaded. The builders capture locals of
  // the test by reference, so those locals must be declared before the World and must cope with
  // being filled twice.
  explicit World(std::function<void(Scene&)> fn) {
    engine.add_scene("Test", std::move(fn));
    engine.load_scene("Test");
  }
  Scene& scene() { return *engine.active_scene(); }
};

TEST(Camera, ActiveIsTheEnabledOneOnAnActiveObjectWithHighestDepth) {
  // The chase camera keeps its default depth, the cutscene gets 5 and the loading camera 2, so
  // taking them away in that order of depth shows each fallback in turn.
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
  // A camera can drop out in two ways, by its object being inactive or by the component itself
  // being disabled; both are covered here.
  loading->set_enabled(false);
  EXPECT_EQ(Camera::active(), chase);
  chase->game_object().set_active(false);
  EXPECT_EQ(Camera::active(), nullptr);
  // Nothing but the active flag is touched, so the choice must follow the current state and not an
  // earlier answer.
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
  // Dividing by w gives normalised device coordinates, where 0, 0 is the middle of the picture.
  // The point looked at lies about 14.1 units away, well between the 0.5 and 100 given to the
  // camera.
  const Vec4 clip = cam->projection_matrix(16.0f / 9.0f) * cam->view_matrix() * Vec4(0, 0, -10, 1);
  EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-4f);
  EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-4f);
  // This point is the camera's position plus (0, 10, 10), exactly opposite to the direction (0,
  // -10, -10) it looks in.
  const Vec4 behind = cam->view_matrix() * Vec4(0, 20, 10, 1);
  EXPECT_GT(behind.z, 0.0f);  // view space looks down -z; behind the camera is +z
}

TEST(Material, TextureOffsetBySlotDefaultsToZero) {
  Material m("ParkingMarker");
  EXPECT_EQ(m.texture_offset(), Vec2(0.0f));
  // Set through the literal name and read back through kMainTex, so the two must mean the same
  // slot; another slot must keep its zero offset.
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
    // With 64 m chunks, x = 1, 10 and 2 fall into chunk 0 and x = 70 into chunk 1. The fourth
    // piece shares a chunk with the first two and is kept apart only by its glass material.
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
    // A box has six faces of two triangles, so each merged source adds 12.
    EXPECT_EQ(b.mesh->triangle_count(), b.sources * 12);
  }
  EXPECT_EQ(merged, 4u);  // the dynamic renderer is left to draw itself
  const auto& first = batcher.batches().front();
  // The box is 1 wide and its piece stands at x = 10, so the batch ends at 10 + 0.5. Corners left
  // in local space would end at 0.5.
  EXPECT_NEAR(first.bounds.max.x, 10.5f, 1e-4f);  // baked in world space

  EXPECT_FALSE(batcher.update(renderers()));
  // This is the piece at x = 70, alone in its chunk, so its batch disappears and three become two.
  objects[2]->set_active(false);
  EXPECT_TRUE(batcher.update(renderers()));
  EXPECT_EQ(batcher.batches().size(), 2u);
  // Asking for writable vertices counts as an edit even if nothing is written, because the mesh
  // cannot see what is done through the reference. The dynamic renderer also draws this box, so
  // its CPU copy is still there.
  box->edit_vertices();
  EXPECT_TRUE(batcher.update(renderers()));
}

// Once baked, the sources' CPU copies go (but for a mesh something else draws too), and later
// changes are drawn from what was baked: a hidden piece drops its run of the batch, one shown
// again or given another material is drawn from its old place, a new one gets a batch of its
// own, and a new scene leaves nothing of the old one held.
TEST(StaticBatcher, GivesUpItsSourcesAndRedrawsChangesFromWhatItBaked) {
  auto glass = std::make_shared<Material>("Glass");
  // Builds a new mesh on each call, so a piece made with it is that mesh's only user and the copy
  // can be given up after baking.
  auto cube = [] {
    MeshBuilder mb;
    mb.box({0, 0.5f, 0}, {1, 1, 1}, Color::white());
    return mb.build_shared();
  };
  auto shared = cube();
  std::vector<GameObject*> pieces;
  World w([&](Scene& s) {
    // The builder runs a second time when the scene is reloaded further down; without this the
    // list would keep pointers to the old scene's objects.
    pieces.clear();
    for (int i = 0; i < 4; ++i) {
      GameObject& o = s.create("Piece");
      o.transform().set_local_position({2.0f * static_cast<float>(i), 0, 1});
      o.add_component<MeshRenderer>(i == 3 ? shared : cube(), nullptr, true);
      pieces.push_back(&o);
    }
    s.create("Dynamic").add_component<MeshRenderer>(shared, nullptr, false);
  });
  StaticBatcher batcher;
  auto update = [&] { return batcher.update(w.engine.find_objects_of_type<MeshRenderer>()); };
  auto mesh_of = [](GameObject* o) { return o->get_component<MeshRenderer>()->mesh(); };
  ASSERT_TRUE(update());
  ASSERT_EQ(batcher.batches().size(), 1u);
  // Holding a reference keeps the baked mesh alive, so a later mesh cannot turn up at the same
  // address and pass the pointer comparison by chance.
  const std::shared_ptr<Mesh> baked = batcher.batches()[0].mesh;
  EXPECT_EQ(batcher.batches()[0].triangle_count(), 48u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(mesh_of(pieces[i])->cpu_copy_released()) << i;
    // Giving up the corners must not lose the triangle count or the bounds.
    EXPECT_EQ(mesh_of(pieces[i])->triangle_count(), 12u);  // the game still reads these
    EXPECT_NEAR(mesh_of(pieces[i])->bounds().max.y, 1.0f, 1e-5f);
  }
  EXPECT_FALSE(shared->cpu_copy_released()) << "the moving renderer still draws it";

  struct Step {
    std::function<void()> change;
    std::size_t batches, triangles, ranges;  // drawn of all batches
  };
  // The steps add up. By the last one, piece 0 is alone in the glass batch, piece 2 alone in a
  // batch without shadows, and pieces 1 and 3 share the third with a gap between them: 1 + 1 + 2 =
  // 4 ranges, still 4 * 12 = 48 triangles.
  const Step steps[] = {
      {[&] { pieces[1]->set_active(false); }, 1, 36, 2},  // a gap where it was
      {[&] { pieces[1]->set_active(true); }, 1, 48, 1},
      {[&] { pieces[0]->get_component<MeshRenderer>()->set_material(glass); }, 2, 48, 2},
      {[&] { pieces[2]->get_component<MeshRenderer>()->set_cast_shadows(false); }, 3, 48, 4},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    steps[i].change();
    ASSERT_TRUE(update()) << i;
    ASSERT_EQ(batcher.batches().size(), steps[i].batches) << i;
    std::size_t triangles = 0, ranges = 0;
    for (const auto& x : batcher.batches()) {
      // The sources' corners are gone by now, so a changed batch can only pick other ranges of the
      // same baked mesh.
      EXPECT_EQ(x.mesh, baked) << i << ": drawn from what was baked";
      triangles += x.triangle_count();
      ranges += x.ranges.size();
    }
    EXPECT_EQ(triangles, steps[i].triangles) << i;
    EXPECT_EQ(ranges, steps[i].ranges) << i;
  }

  // This piece was not there when the others were baked, so it has no range to reuse and needs a
  // mesh of its own, making 3 + 1 batches.
  GameObject& late = w.scene().create("Late");
  late.transform().set_local_position({3, 0, 3});
  late.add_component<MeshRenderer>(cube(), nullptr, true);
  ASSERT_TRUE(update());
  ASSERT_EQ(batcher.batches().size(), 4u);
  EXPECT_NE(batcher.batches().back().mesh, baked);
  EXPECT_EQ(batcher.batches().back().triangle_count(), 12u);
  EXPECT_TRUE(late.get_component<MeshRenderer>()->mesh()->cpu_copy_released());

  // The reload makes new cubes for the first three pieces but reuses the shared mesh for the
  // fourth. The late piece is not part of the builder, so the total returns to 48 triangles
  // instead of 60.
  w.engine.load_scene("Test");
  w.engine.step(1.0 / 60.0);
  ASSERT_TRUE(update());
  std::size_t drawn = 0;
  for (const auto& x : batcher.batches()) drawn += x.triangle_count();
  EXPECT_EQ(drawn, 48u);
  // Nothing is held for the old scene's pieces: every mesh held is drawn from. (The piece with
  // the shared mesh at the same place is drawn from its old batch.)
  for (const auto& m : batcher.meshes())
    EXPECT_TRUE(std::any_of(batcher.batches().begin(), batcher.batches().end(),
                            [&](const auto& x) { return x.mesh == m; }));
}

TEST(StaticBatcher, AGroundWiderThanTheTownKeepsOutOfItsChunksBatch) {
  MeshBuilder house, ground;
  house.box({0, 5, 0}, {10, 10, 10}, Color::white());
  ground.box({0, -0.5f, 0}, {600, 1, 600}, Color::white());
  auto house_mesh = house.build_shared();
  World w([&](Scene& s) {
    // Both houses stand in the same 64 m chunk as the ground's origin and use the same material,
    // so only the ground's size can keep it apart.
    for (const Vec3& at : {Vec3(5, 0, 5), Vec3(20, 0, 30)}) {
      GameObject& o = s.create("House");
      o.transform().set_local_position(at);
      o.add_component<MeshRenderer>(house_mesh, Material::vertex_lit(), true);
    }
    s.create("Ground").add_component<MeshRenderer>(ground.build_shared(), Material::vertex_lit(),
                                                   true);
  });
  StaticBatcher batcher(64.0f);
  ASSERT_TRUE(batcher.update(w.engine.find_objects_of_type<MeshRenderer>()));
  ASSERT_EQ(batcher.batches().size(), 2u);
  for (const auto& b : batcher.batches()) {
    // The houses are 10 wide and stand at x = 5 and x = 20, so together they reach from 0 to 25.
    // Had the ground joined them, the bounds would be 600 wide.
    const float width = b.bounds.max.x - b.bounds.min.x;
    if (b.sources == 1)
      EXPECT_NEAR(width, 600.0f, 1e-3f);
    else
      EXPECT_NEAR(width, 25.0f, 1e-3f) << "the houses' batch is as wide as the houses";
  }
}

TEST(BoxScene, StaticBoxesMergeIntoFewBatchesAndTheMoverDrivesItsLoop) {
  BoxScene::Objects objects;
  World w([&](Scene& s) { objects = BoxScene::build(s, 10); });
  ASSERT_TRUE(objects.camera && objects.mover && objects.pane);
  EXPECT_EQ(Camera::active(), objects.camera->get_component<Camera>());
  ASSERT_NE(Light::main(), nullptr);
  EXPECT_EQ(w.engine.find_with_tag("Player"), objects.mover);
  StaticBatcher batcher;
  batcher.update(w.engine.find_objects_of_type<MeshRenderer>());
  EXPECT_GE(batcher.source_count(), 50u);
  EXPECT_LE(batcher.batches().size(), 12u);  // a 120 m grid in 64 m chunks, and the plane
  const Vec3 start = objects.mover->transform().position();
  BoxScene::animate(objects, 10.0f);  // a quarter of the lap
  const Vec3 later = objects.mover->transform().position();
  // On a circle around the origin a quarter lap keeps the distance and turns the position by 90
  // degrees, so the lengths match and the dot product is zero.
  EXPECT_NEAR(glm::length(later), glm::length(start), 1e-3f);
  EXPECT_NEAR(glm::dot(later, start), 0.0f, 1e-2f);
  // The mover faces along the loop and the camera looks at it from behind.
  const Vec3 to_mover = later - objects.camera->transform().position();
  // For unit vectors a dot product above 0.5 means less than 60 degrees apart; a camera in front
  // of the mover would give a negative value.
  EXPECT_GT(glm::dot(glm::normalize(to_mover), objects.mover->transform().forward()), 0.5f);
  EXPECT_NE(objects.pane->texture_offset(), Vec2(0.0f));
}

TEST(RenderQuality, NamesRoundTripAndLowerLevelsCostLess) {
  for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
    EXPECT_EQ(RenderQuality::parse(RenderQuality::name(l)), l);
  // An unknown name gives no level at all instead of a default, so the caller can tell a bad
  // setting from a chosen one.
  EXPECT_EQ(RenderQuality::parse("ultra"), std::nullopt);
  EXPECT_EQ(RenderQuality::parse(""), std::nullopt);
  const RenderQuality low = RenderQuality::of(QualityLevel::Low);
  const RenderQuality medium = RenderQuality::of(QualityLevel::Medium);
  const RenderQuality high = RenderQuality::of(QualityLevel::High);
  // The comparisons are strict, so two levels may not share a value for any of these three
  // settings.
  EXPECT_LT(low.shadow_map_size, medium.shadow_map_size);
  EXPECT_LT(medium.shadow_map_size, high.shadow_map_size);
  EXPECT_LT(low.draw_distance, medium.draw_distance);
  EXPECT_LT(medium.draw_distance, high.draw_distance);
  EXPECT_LT(low.resolution_scale, medium.resolution_scale);
  EXPECT_LT(medium.resolution_scale, high.resolution_scale);
  EXPECT_EQ(high.resolution_scale, 1.0f) << "high keeps the full picture";
}

TEST(QualityProbe, ChoosesFromTheMedianFrameOfTheSecondsAfterTheWarmup) {
  struct Case {
    double frame_s;
    QualityLevel want;
  };
  for (const Case& c :
       {Case{1.0 / 60.0, QualityLevel::High}, Case{1.0 / 35.0, QualityLevel::Medium},
        Case{1.0 / 20.0, QualityLevel::Low}}) {
    SCOPED_TRACE(c.frame_s);
    // Half a second of warm-up, then a second of samples, at least four of them.
    QualityProbe probe(0.5, 1.0, 4);
    // A slow first frame (loading) is skipped whole; so are frames up to the warm-up's end.
    probe.add_frame(0.4);
    probe.add_frame(0.2);
    EXPECT_EQ(probe.median(), 0.0) << "the warm-up is not sampled";
    // A few hitches later do not move the median.
    double sampled = 0.0;
    for (int i = 0; !probe.done() && i < 1000; ++i) {
      const double t = i % 5 == 0 ? 0.3 : c.frame_s;
      probe.add_frame(t);
      sampled += t;
    }
    ASSERT_TRUE(probe.done());
    EXPECT_GE(sampled, 1.0);
    EXPECT_LT(sampled, 1.0 + 0.3) << "decided as soon as a second was sampled";
    EXPECT_EQ(probe.choice(), c.want);
  }
}

TEST(QualityProbe, WaitsForEnoughFramesWhenEachIsLong) {
  QualityProbe probe(0.0, 1.0, 4);
  // Two frames of a second are past the sampled time but too few for a median worth taking.
  probe.add_frame(1.0);
  probe.add_frame(1.0);
  EXPECT_FALSE(probe.done());
  probe.add_frame(1.0);
  probe.add_frame(1.0);
  EXPECT_TRUE(probe.done());
  EXPECT_EQ(probe.choice(), QualityLevel::Low);
}

}  // namespace
}  // namespace engine
