#include <gtest/gtest.h>

#include "NeedsDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "engine/core/Engine.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr int kW = 320, kH = 240;

// A window, an engine and a renderer; the tests build a scene and read pixels back.
class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = std::make_unique<test::GlTestContext>(kW, kH);
    SW_NEEDS_DEVICE(context_->ok(), context_->why());
    renderer_ = std::make_unique<GlRenderer>(1024);
  }
  void TearDown() override {
    renderer_.reset();
    engine_.reset();
    context_.reset();
  }
  void build(std::function<void(Scene&)> fn) {
    engine_ = std::make_unique<Engine>();
    engine_->add_scene("Test", std::move(fn));
    engine_->load_scene("Test");
    engine_->step(1.0 / 60.0);
  }
  struct Px {
    int r, g, b;
    bool red() const { return r > 150 && g < 80 && b < 80; }
  };
  Px at(const std::vector<std::uint8_t>& img, int x, int y, int w = kW) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return {img[i], img[i + 1], img[i + 2]};
  }
  std::vector<std::uint8_t> frame(UiSystem* ui = nullptr,
                                  const std::vector<MinimapView>& maps = {}) {
    renderer_->render_frame(kW, kH, ui, maps);
    return renderer_->read_pixels(0, 0, kW, kH, kH);
  }

  // The scene's box, lit from above and behind, darkens the ground beyond it and not before it.
  void expect_shadow_beyond_the_box(Light& sun);

  std::unique_ptr<test::GlTestContext> context_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GlRenderer> renderer_;
};

// Sky, a grey ground plane and a red box straight ahead of the camera.
void red_box_scene(Scene& s) {
  s.create("Env").add_component<RenderSettings>();
  GameObject& sun = s.create("Sun");
  sun.transform().set_local_rotation(euler_degrees(-60, 20, 0));
  sun.add_component<Light>();
  MeshBuilder ground;
  ground.quad_xz({0, 0, 0}, {200, 200}, {0.5f, 0.5f, 0.5f, 1});
  s.create("Ground").add_component<MeshRenderer>(ground.build_shared(), nullptr, true);
  MeshBuilder box;
  box.box({0, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
  GameObject& b = s.create("Box");
  b.transform().set_local_position({0, 0, -10});
  b.add_component<MeshRenderer>(box.build_shared());
  GameObject& cam = s.create("Camera");
  cam.transform().set_local_position({0, 1, 0});
  cam.add_component<Camera>(60.0f);
}

// The red box scene seen from 16 m up, the sun behind the box so that its shadow falls beyond
// it, and a still blue post beside it.
void box_and_post_from_above(Scene& s) {
  red_box_scene(s);
  GameObject& cam = *s.find("Camera");
  cam.transform().set_local_position({0, 16, -12});
  cam.transform().look_at({0, 0, -13});
  s.find("Sun")->transform().set_local_rotation(euler_degrees(-45.0f, 10.0f, 0));
  MeshBuilder post;
  post.box({0, 1.5f, 0}, {1, 3, 1}, {0.2f, 0.3f, 0.9f, 1});
  GameObject& p = s.create("Post");
  p.transform().set_local_position({-4, 0, -10});
  p.add_component<MeshRenderer>(post.build_shared(), nullptr, true);
}

// An object of `canvas` placed from its top-left corner, in canvas units.
GameObject& canvas_widget(Scene& s, GameObject& canvas, const char* name, Vec2 offset, Vec2 size) {
  GameObject& o = s.create(name, &canvas);
  o.add_component<RectTransform>().place({0, 0}, {0, 0}, offset, size);
  return o;
}

// Pixels of two frames whose colours differ by more than 30 levels summed over r, g and b.
int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < a.size(); i += 4)
    if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30)
      ++n;
  return n;
}

TEST_F(GlRendererTest, DrawsSkyAboveAndTheRedBoxWhereTheCameraLooks) {
  build(red_box_scene);
  const auto img = frame();
  const Environment env;
  const Px sky = at(img, kW / 2, 4);
  EXPECT_GT(sky.b, sky.r);  // the sky is blue at the top
  EXPECT_NEAR(sky.b / 255.0f, env.sky_zenith.b, 0.12f);
  const Px centre = at(img, kW / 2, kH / 2);
  EXPECT_GT(centre.r, 120);
  EXPECT_LT(centre.g, 60);
  const Px ground = at(img, kW / 2, kH - 4);
  EXPECT_NEAR(ground.r, ground.b, 30);  // grey, not sky, below the horizon
  // Away from the box the middle row is sky or ground, never red.
  const Px side = at(img, 10, kH / 2);
  EXPECT_LT(side.r, side.b + 20);
}

TEST_F(GlRendererTest, SwitchingCamerasByActivatingObjectsChangesTheView) {
  GameObject* other = nullptr;
  build([&](Scene& s) {
    red_box_scene(s);
    other = &s.create("LookingAway");
    other->transform().set_local_position({0, 1, 0});
    other->transform().set_local_rotation(euler_degrees(0, 180, 0));
    other->add_component<Camera>().set_depth(1);
  });
  EXPECT_FALSE(at(frame(), kW / 2, kH / 2).red());  // looking away from the box
  other->set_active(false);
  EXPECT_TRUE(at(frame(), kW / 2, kH / 2).red());
}

// Also on a ground strip reaching 400 m out, far past the shadow map: the parts of the town
// wholly outside the map are drawn without looking it up, but this one is not wholly outside.
TEST_F(GlRendererTest, TheBoxCastsAShadowOnTheGroundBehindIt) {
  for (const bool strip : {false, true}) {
    SCOPED_TRACE(strip ? "a strip reaching out of the shadow map" : "the ground");
    engine_.reset();  // one engine at a time
    Light* sun = nullptr;
    build([&](Scene& s) {
      red_box_scene(s);
      if (strip) {
        s.find("Ground")->set_active(false);
        MeshBuilder mb;
        mb.quad_xz({190, 0, -13}, {420, 30}, {0.5f, 0.5f, 0.5f, 1});
        s.create("Strip").add_component<MeshRenderer>(mb.build_shared(), nullptr, true);
      }
      GameObject& cam = *s.find("Camera");
      cam.transform().set_local_position({0, 16, -12});
      cam.transform().look_at({0, 0, -13});
      // The light travels down and towards -z, so the shadow falls beyond the box.
      sun = s.find("Sun")->get_component<Light>();
      sun->transform().set_local_rotation(euler_degrees(-45.0f, 10.0f, 0));
    });
    expect_shadow_beyond_the_box(*sun);
  }
}

void GlRendererTest::expect_shadow_beyond_the_box(Light& sun) {
  sun.set_shadows(true);
  const auto shadowed = frame();
  sun.set_shadows(false);
  const auto plain = frame();
  // The box's rows on screen; further -z is higher up in this view.
  int top = kH, bottom = -1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (at(plain, x, y).red()) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_LT(top, bottom) << "the box is not in view";
  int darker_beyond = 0, darker_before = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      const Px a = at(shadowed, x, y), b = at(plain, x, y);
      if (a.r + a.g + a.b + 40 >= b.r + b.g + b.b) continue;
      if (y < top) ++darker_beyond;
      if (y > bottom) ++darker_before;
    }
  EXPECT_GT(darker_beyond, 100);
  EXPECT_LT(darker_before, darker_beyond / 10);
}

// The moving things are drawn into the still town's shadow map each frame over a saved copy of
// it: once the box has moved, the picture is the one a renderer with no history draws, with no
// shadow left where the box was and the still post's shadow kept.
TEST_F(GlRendererTest, AMovedCasterLeavesNoShadowBehindAndTheStillOnesStay) {
  GameObject* box = nullptr;
  // A renderer with no history is a new one over a new scene: the static pieces are baked by
  // the renderer that first draws them.
  auto scene = [&](Vec3 box_at) {
    build([&, box_at](Scene& s) {
      box_and_post_from_above(s);
      box = s.find("Box");
      box->transform().set_local_position(box_at);
    });
  };
  scene({0, 0, -10});
  const Vec3 focus{0, 0, -10};  // the still map stays put while the box moves
  renderer_->set_shadow_focus(focus);
  const auto before = frame();
  box->transform().set_local_position({3, 0, -10});
  frame();
  const auto moved = frame();
  engine_.reset();
  renderer_ = std::make_unique<GlRenderer>(1024);
  scene({3, 0, -10});
  renderer_->set_shadow_focus(focus);
  const auto fresh = frame();
  EXPECT_GT(differing(before, moved), 200) << "the box and its shadow moved";
  EXPECT_LT(differing(moved, fresh), 10);
}

// As the focus moves, the still town's shadow map is moved by whole texels and only what came
// into it is drawn: each frame along the way matches a map drawn afresh there, the post's and
// the box's shadows coming in through the band drawn at the map's edge.
TEST_F(GlRendererTest, AScrolledShadowMapMatchesOneDrawnAfreshAlongTheWay) {
  Light* sun = nullptr;
  build([&](Scene& s) {
    box_and_post_from_above(s);
    sun = s.find("Sun")->get_component<Light>();
  });
  sun->set_shadows(true);
  RenderQuality q = RenderQuality::of(QualityLevel::High);
  q.shadow_map_size = 1024;
  RenderQuality other = q;
  other.shadow_map_size = 512;
  std::vector<std::uint8_t> first;
  int scrolled = 0;
  // From 70 m away, where the box and the post lie outside the map, to over them.
  for (float z = 60.0f; z >= -10.0f; z -= 2.5f) {
    SCOPED_TRACE("focus z " + std::to_string(z));
    renderer_->set_shadow_focus(Vec3(1.0f, 0.0f, z));
    const auto moved = frame();
    const std::int64_t moved_tris = renderer_->frame_stats().shadow.triangles;
    if (first.empty()) first = moved;
    // New maps, drawn whole at this focus.
    renderer_->set_quality(other);
    renderer_->set_quality(q);
    const auto fresh = frame();
    if (moved_tris < renderer_->frame_stats().shadow.triangles) ++scrolled;
    EXPECT_LT(differing(moved, fresh), 10);
  }
  EXPECT_GT(scrolled, 10) << "the map was drawn whole each time";
  // The shadows came in on the way.
  EXPECT_GT(differing(first, frame()), 200);
}

// A material drawn late comes after the other opaque surfaces whatever its place among the
// materials: on two coplanar quads (the later one wins the depth test there), the late one,
// made first, shows.
TEST_F(GlRendererTest, AMaterialDrawnLateComesAfterTheOtherOpaqueSurfaces) {
  const auto late = std::make_shared<Material>("Late");
  late->set_draw_late(true);
  const auto plain = std::make_shared<Material>("Plain");
  build([&](Scene& s) {
    red_box_scene(s);
    s.find("Box")->set_active(false);
    for (const auto& [m, colour] : {std::pair{late, Color{0.9f, 0.1f, 0.1f, 1}},
                                    std::pair{plain, Color{0.1f, 0.1f, 0.9f, 1}}}) {
      MeshBuilder mb;
      mb.quad_xz({0, 0.5f, -8}, {6, 6}, colour);
      s.create(m->name()).add_component<MeshRenderer>(mb.build_shared(), m, true);
    }
  });
  EXPECT_TRUE(at(frame(), kW / 2, kH / 2 + 15).red());  // 4 degrees below the horizon
}

// The moving things go into their merged mesh near to far, so that the nearer hide the farther
// from the depth test before these are shaded. Seen on two coplanar quads (where they overlap,
// the one drawn later wins): the far one, made first, is drawn after the near one.
TEST_F(GlRendererTest, MovingThingsAreMergedNearToFar) {
  build([&](Scene& s) {
    red_box_scene(s);
    s.find("Box")->set_active(false);
    MeshBuilder far, near;
    far.quad_xz({0, 0.5f, -9}, {2, 2}, {0.9f, 0.1f, 0.1f, 1});
    near.quad_xz({0, 0.5f, -7}, {6, 6}, {0.1f, 0.1f, 0.9f, 1});
    s.create("Far").add_component<MeshRenderer>(far.build_shared());
    s.create("Near").add_component<MeshRenderer>(near.build_shared());
  });
  const auto img = frame();
  EXPECT_EQ(renderer_->dynamic_drawn(), 2);
  EXPECT_TRUE(at(img, kW / 2, kH / 2 + 10).red());   // 3 degrees below the horizon: 9 m out
  EXPECT_FALSE(at(img, kW / 2, kH / 2 + 30).red());  // 8 degrees: 4 m out, the near one alone
}

TEST_F(GlRendererTest, StaticGeometryIsMergedIntoFewDrawCalls) {
  build([](Scene& s) {
    red_box_scene(s);
    for (int i = 0; i < 200; ++i) {
      MeshBuilder mb;
      mb.box({0, 0.5f, 0}, {0.5f, 1, 0.5f}, {0.2f, 0.6f, 0.2f, 1});
      GameObject& o = s.create("Post");
      o.transform().set_local_position({-10.0f + (i % 20), 0, -5.0f - (i / 20)});
      o.add_component<MeshRenderer>(mb.build_shared(), nullptr, true);
    }
  });
  frame();
  // Sky, a few chunks of posts and ground and the red box, in the main view and the shadow
  // pass: far fewer than one call per renderer (202).
  EXPECT_LE(renderer_->draw_calls(), 12);
  EXPECT_GE(renderer_->draw_calls(), 3);
  EXPECT_EQ(renderer_->dynamic_drawn(), 1);
}

// A moving mesh far larger than one upload piece, whose only part in view comes last in its
// arrays: a piece lost or misplaced at the end of the vertex or index upload loses the box.
// Moved, it is uploaded again into the same buffers.
TEST_F(GlRendererTest, AMovingMeshOfManyUploadPiecesIsDrawnWholeAndWhereItMoved) {
  GameObject* mover = nullptr;
  build([&](Scene& s) {
    s.create("Env").add_component<RenderSettings>();
    GameObject& sun = s.create("Sun");
    sun.transform().set_local_rotation(euler_degrees(-60, 20, 0));
    sun.add_component<Light>();
    GameObject& cam = s.create("Camera");
    cam.transform().set_local_position({0, 1, 0});
    cam.add_component<Camera>(60.0f);
    MeshBuilder mb;
    // Behind the camera: 301 small boxes, about 170 KiB of corners and 21 KiB of indices.
    for (int i = 0; i < 301; ++i)
      mb.box({static_cast<float>(i % 20), 1, 20.0f + static_cast<float>(i / 20)},
             {0.2f, 0.2f, 0.2f}, {0.2f, 0.6f, 0.2f, 1});
    mb.box({0, 1, -10}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    mover = &s.create("Mover");
    mover->add_component<MeshRenderer>(mb.build_shared());
  });
  const auto before = frame();
  EXPECT_TRUE(at(before, kW / 2, kH / 2).red());
  EXPECT_FALSE(at(before, kW / 2 + 60, kH / 2).red());
  mover->transform().set_local_position({2.5f, 0, 0});  // about 60 px to the right at 10 m
  engine_->step(1.0 / 60.0);
  const auto after = frame();
  EXPECT_FALSE(at(after, kW / 2, kH / 2).red());
  EXPECT_TRUE(at(after, kW / 2 + 60, kH / 2).red());
}

// One batch, four round posts: three side by side ahead of the camera and one far to the left,
// out of view. A batch at the view's edge is drawn in part; a hidden post between two shown
// ones stays hidden, however close their runs of the batch lie.
TEST_F(GlRendererTest, ABatchAtTheViewsEdgeDrawsOnlyWhatIsInViewAndNeverAHiddenPiece) {
  std::vector<GameObject*> posts;
  std::size_t post_tris = 0;
  build([&](Scene& s) {
    Environment env;
    env.fog = false;
    s.create("Env").add_component<RenderSettings>(env);
    s.create("Sun").add_component<Light>();
    GameObject& cam = s.create("Camera");
    cam.transform().set_local_position({0, 1, 0});
    cam.add_component<Camera>(60.0f);
    // All in one 64 m chunk; the three in view in one 8 m cell, so they lie in the batch in the
    // order they were made, the middle one between the others.
    for (float x : {-1.5f, -4.0f, -6.5f, -60.0f}) {
      MeshBuilder mb;
      // Each far more triangles than the renderer draws through between two runs in view.
      mb.cylinder({0, 1, 0}, 0.5f, 2.0f, 96, MeshBuilder::Axis::Y, {0.1f, 0.8f, 0.1f, 1},
                  {0.1f, 0.8f, 0.1f, 1});
      auto mesh = mb.build_shared();
      post_tris = mesh->triangle_count();
      GameObject& o = s.create("Post");
      o.transform().set_local_position({x, 0, -10.0f});
      o.add_component<MeshRenderer>(mesh, nullptr, true);
      posts.push_back(&o);
    }
  });
  ASSERT_GT(post_tris, 200u);
  auto green = [](const Px& p) { return p.g > 150 && p.r < 100 && p.b < 100; };
  // Screen columns of the posts 10 m ahead, with a horizontal half-angle of atan(4/3 tan 30).
  const float half_width = 10.0f * std::tan(glm::radians(30.0f)) * kW / kH;
  auto column = [&](float x) { return static_cast<int>((0.5f + 0.5f * x / half_width) * kW); };
  for (GameObject* p : posts) p->set_active(false);
  engine_->step(1.0 / 60.0);
  frame();
  const std::int64_t sky = renderer_->frame_stats().world.triangles;
  for (GameObject* p : posts) p->set_active(true);
  engine_->step(1.0 / 60.0);
  auto img = frame();
  ASSERT_EQ(renderer_->static_batcher().batches().size(), 1u);
  for (float x : {-1.5f, -4.0f, -6.5f}) EXPECT_TRUE(green(at(img, column(x), kH / 2))) << x;
  EXPECT_EQ(renderer_->frame_stats().world.triangles - sky,
            static_cast<std::int64_t>(3 * post_tris))
      << "the post out of view was drawn";

  posts[1]->set_active(false);
  engine_->step(1.0 / 60.0);
  img = frame();
  EXPECT_TRUE(green(at(img, column(-1.5f), kH / 2)));
  EXPECT_FALSE(green(at(img, column(-4.0f), kH / 2))) << "the hidden post was drawn";
  EXPECT_TRUE(green(at(img, column(-6.5f), kH / 2)));
  EXPECT_EQ(renderer_->frame_stats().world.triangles - sky,
            static_cast<std::int64_t>(2 * post_tris));
}

// The static sources give their CPU copies up to the batches (which keep theirs, to be uploaded
// again after a lost context): a chunk out of view for longer than the renderer keeps unused
// meshes (ten seconds) is still there when the camera turns back, and a static piece hidden and
// shown again is drawn from what was baked.
TEST_F(GlRendererTest, StaticSourcesLiveInTheBatchesAloneAndStillRebuild) {
  GameObject* box = nullptr;
  GameObject* cam = nullptr;
  build([&](Scene& s) {
    red_box_scene(s);
    box = s.find("Box");
    box->get_component<MeshRenderer>()->set_static(true);
    box->get_component<MeshRenderer>()->set_cast_shadows(false);
    cam = s.find("Camera");
  });
  EXPECT_TRUE(at(frame(), kW / 2, kH / 2).red());
  for (const auto& b : renderer_->static_batcher().batches()) {
    EXPECT_FALSE(b.mesh->cpu_copy_released());
    EXPECT_GT(b.mesh->triangle_count(), 0u);
  }
  EXPECT_GT(renderer_->frame_stats().world.triangles, 0);

  cam->transform().set_local_rotation(euler_degrees(85, 0, 0));  // up at the sky
  for (int i = 0; i < 700; ++i) renderer_->render_frame(kW, kH);
  cam->transform().set_local_rotation(euler_degrees(0, 0, 0));
  EXPECT_TRUE(at(frame(), kW / 2, kH / 2).red()) << "the box's chunk was dropped while unseen";

  box->set_active(false);
  engine_->step(1.0 / 60.0);
  const auto img = frame();
  EXPECT_FALSE(at(img, kW / 2, kH / 2).red());
  EXPECT_NEAR(at(img, kW / 2, kH - 4).r, at(img, kW / 2, kH - 4).b, 30);  // the ground is kept

  ASSERT_TRUE(box->get_component<MeshRenderer>()->mesh()->cpu_copy_released());
  for (int i = 0; i < 700; ++i) renderer_->render_frame(kW, kH);  // long enough to be purged
  box->set_active(true);
  engine_->step(1.0 / 60.0);
  EXPECT_TRUE(at(frame(), kW / 2, kH / 2).red()) << "the box did not come back";
}

// A renderer told its context is never lost keeps no pixels nor batch meshes on the CPU once
// they are uploaded, and draws what one that keeps them does: a static box, a texture made
// before it was told and one after, and a text's glyph atlas.
TEST_F(GlRendererTest, ARendererThatKeepsNothingForALostContextDrawsTheSameFrame) {
  auto scene = [](Scene& s) {
    red_box_scene(s);
    s.find("Box")->get_component<MeshRenderer>()->set_static(true);
    for (const auto& [name, x] : {std::pair{"marker_stripes", -1.5f}, {"checks", 1.5f}}) {
      auto m = std::make_shared<Material>(name, Color::white());
      m->set_texture(name);
      m->set_unlit(true);
      MeshBuilder q;
      q.quad({-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, Color::white());
      GameObject& o = s.create(name);
      o.transform().set_local_position({x, 2.5f, -6});
      o.add_component<MeshRenderer>(q.build_shared(), m);
    }
    GameObject& canvas = s.create("Canvas");
    canvas.add_component<Canvas>();
    GameObject& panel = s.create("Panel", &canvas);
    panel.add_component<RectTransform>().place({0, 0}, {0, 0}, {0, 0}, {600, 300});
    panel.add_component<Image>(std::string("ui/rounded"), Color{1, 1, 1, 1});
    GameObject& label = s.create("Label", &canvas);
    label.add_component<RectTransform>().place({1, 1}, {1, 1}, {0, 0}, {800, 300});
    label.add_component<Text>("Keep 42", 120, Color::black());
  };
  std::vector<std::uint8_t> checks(16 * 16 * 4);
  for (std::size_t i = 0; i < checks.size(); i += 4)
    checks[i] = checks[i + 1] =
        static_cast<std::uint8_t>(((i / 4 % 16) / 4 + i / 64 / 4) % 2 * 255);
  for (std::size_t i = 3; i < checks.size(); i += 4) checks[i] = 255;
  auto draw = [&](bool may_be_lost) {
    renderer_.reset();
    engine_.reset();
    renderer_ = std::make_unique<GlRenderer>(1024);
    renderer_->set_context_may_be_lost(may_be_lost);
    renderer_->textures().add_rgba("checks", 16, 16, checks.data(), false, false);
    build(scene);
    UiSystem ui({static_cast<float>(kW), static_cast<float>(kH)});
    auto img = frame(&ui);
    img = frame(&ui);  // the text laid out in the first
    for (const auto& b : renderer_->static_batcher().batches())
      EXPECT_EQ(b.mesh->cpu_copy_released(), !may_be_lost);
    EXPECT_EQ(renderer_->textures().kept_bytes() > 0, may_be_lost);
    return img;
  };
  const auto kept = draw(true);
  const auto unkept = draw(false);
  EXPECT_TRUE(at(unkept, kW / 2, kH / 2).red());
  EXPECT_EQ(differing(kept, unkept), 0);
  EXPECT_TRUE(kept == unkept);
}

// A red wall of two storeys, one window column 4 m wide, 10 m in front of a camera at 3 m;
// the lower storey's pane is the grid's first (blue), the upper one's its third (yellow).
RenderSettings& window_wall_scene(Scene& s) {
  Environment env;
  env.fog = false;
  {
    WindowGrid g;
    g.storey_height = 3.0f;
    g.window_centre = 1.5f;
    g.frame_half = {0.7f, 0.9f};
    g.pane_half = {0.5f, 0.7f};
    g.frame = {0.1f, 0.8f, 0.1f, 1};
    g.panes = {Color{0.1f, 0.1f, 0.9f, 1}, Color{0.1f, 0.9f, 0.9f, 1}, Color{0.9f, 0.9f, 0.1f, 1}};
    env.window_grid = g;
  }
  RenderSettings& settings = s.create("Env").add_component<RenderSettings>(env);
  GameObject& sun = s.create("Sun");
  sun.transform().set_local_rotation(euler_degrees(-50, 160, 0));
  sun.add_component<Light>();
  MeshBuilder wall;
  Color red{0.8f, 0.1f, 0.1f, (0 | 2 << 2) / 255.0f};
  wall.surface_quad({-2, 0, -10}, {2, 0, -10}, {2, 6, -10}, {-2, 6, -10}, red, {-2, 0}, {2, 6},
                    Surface::WindowGrid);
  s.create("Wall").add_component<MeshRenderer>(wall.build_shared(), Material::window_walls(), true);
  GameObject& cam = s.create("Camera");
  cam.transform().set_local_position({0, 3, 0});
  cam.add_component<Camera>(60.0f);
  return settings;
}

// What the shader paints where: the panes each storey chose, the frame around them, the
// sill under the lower window (seen from above: its top), the wall between. With a material
// that paints no windows, or without a grid in the environment, the same wall is plain red.
TEST_F(GlRendererTest, AWindowGridWallShowsEachStoreysPaneItsFrameAndSill) {
  // 240 px for 2 * 10 * tan(30 deg) = 11.5 m: 20.8 px a metre; the camera is level with the
  // point between the storeys' windows (1.5 m and 4.5 m up).
  const float px = kH / (2.0f * 10.0f * std::tan(glm::radians(30.0f)));
  auto pixel = [&](const std::vector<std::uint8_t>& img, float x_m, float y_m) {
    return at(img, kW / 2 + static_cast<int>(std::lround(x_m * px)),
              kH / 2 - static_cast<int>(std::lround((y_m - 3.0f) * px)));
  };
  auto kind = [](const Px& p) {
    const int hi = std::max({p.r, p.g, p.b});
    if (p.r == hi && p.g < hi / 2 && p.b < hi / 2) return 'R';
    if (p.g == hi && p.r < hi / 2 && p.b < hi / 2) return 'G';
    if (p.b == hi && p.r < hi / 2 && p.g < hi / 2) return 'B';
    if (p.r > 2 * p.b && p.g > 2 * p.b) return 'Y';
    return '?';
  };
  RenderSettings* settings = nullptr;
  build([&](Scene& s) { settings = &window_wall_scene(s); });
  const auto img = frame();
  const struct {
    float x, y;  // metres on the wall
    char want;
    const char* what;
  } cases[] = {
      {0.0f, 1.5f, 'B', "lower pane"},   {0.0f, 4.5f, 'Y', "upper pane"},
      {0.6f, 1.5f, 'G', "frame's side"}, {0.0f, 2.3f, 'G', "frame's top"},
      {1.4f, 1.5f, 'R', "wall beside"},  {0.0f, 3.0f, 'R', "wall between"},
      {0.0f, 0.6f, 'G', "sill"},         {1.6f, 4.5f, 'R', "wall by the upper window"},
  };
  for (const auto& c : cases) {
    const Px p = pixel(img, c.x, c.y);
    EXPECT_EQ(kind(p), c.want) << c.what << " at (" << c.x << ", " << c.y << "): " << p.r << ","
                               << p.g << "," << p.b;
  }
  // Painted only by a material that asks for it, and only with a grid to paint.
  MeshRenderer* wall = engine_->active_scene()->find("Wall")->get_component<MeshRenderer>();
  wall->set_material(Material::vertex_lit());
  const auto plain_material = frame();
  wall->set_material(Material::window_walls());
  settings->environment().window_grid.reset();
  const auto no_grid = frame();
  for (const auto& c : cases) {
    EXPECT_EQ(kind(pixel(plain_material, c.x, c.y)), 'R') << c.what << ", plain material";
    EXPECT_EQ(kind(pixel(no_grid, c.x, c.y)), 'R') << c.what << ", no grid";
  }
}

TEST_F(GlRendererTest, ALowerQualityDrawsNothingBeyondItsDrawDistance) {
  build([](Scene& s) {
    red_box_scene(s);
    s.find("Box")->transform().set_local_position({0, 0, -40});
  });
  EXPECT_TRUE(at(frame(), kW / 2, kH / 2).red());
  renderer_->set_quality({256, 30.0f});
  EXPECT_FALSE(at(frame(), kW / 2, kH / 2).red()) << "the box 40 m away is past the draw distance";
  renderer_->set_quality(RenderQuality::of(QualityLevel::High));
  EXPECT_TRUE(at(frame(), kW / 2, kH / 2).red());
}

// A reduced resolution draws the view smaller and stretches it over the whole window.
TEST_F(GlRendererTest, AReducedResolutionViewStillFillsTheWindow) {
  build(red_box_scene);
  auto red_share = [&](const std::vector<std::uint8_t>& img, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = x0; x < x1; ++x) n += at(img, x, y).red() ? 1 : 0;
    return n;
  };
  const auto full = frame();
  renderer_->set_quality({1024, 600.0f, 0.5f});
  const auto half = frame();
  const int a = red_share(full, 0, kW), b = red_share(half, 0, kW);
  ASSERT_GT(a, 500);
  EXPECT_NEAR(b, a, a * 0.1);
  // The box is in the middle of the window, as at full size: as much of it right of the centre
  // as left.
  EXPECT_NEAR(red_share(half, kW / 2, kW), red_share(half, 0, kW / 2), a * 0.1);
  EXPECT_NEAR(at(half, 2, 2).b, at(full, 2, 2).b, 12) << "the sky reaches the corner";
}

TEST_F(GlRendererTest, ScrollingTheMarkerTextureOffsetMovesItsStripes) {
  std::shared_ptr<Material> marker;
  build([&](Scene& s) {
    red_box_scene(s);
    s.find("Box")->set_active(false);
    marker = std::make_shared<Material>("Marker", Color{0.2f, 0.9f, 0.3f, 1});
    marker->set_texture("marker_stripes");
    marker->set_unlit(true);
    marker->set_transparent(true);  // the stripes are in the texture's alpha
    MeshBuilder q;
    q.quad({-2, -1.5f, 0}, {2, -1.5f, 0}, {2, 1.5f, 0}, {-2, 1.5f, 0}, Color::white());
    GameObject& m = s.create("Marker");
    m.transform().set_local_position({0, 1, -4});
    m.add_component<MeshRenderer>(q.build_shared(), marker);
  });
  const auto before = frame();
  marker->set_texture_offset(Material::kMainTex, {0.0f, 0.37f});
  const auto after = frame();
  // Stripe and gap differ most in red and blue (both are green-tinted).
  int changed = 0;
  for (int y = kH / 2 - 30; y < kH / 2 + 30; ++y) {
    const Px a = at(before, kW / 2, y), b = at(after, kW / 2, y);
    if (std::abs(a.r - b.r) + std::abs(a.b - b.b) > 60) ++changed;
  }
  EXPECT_GT(changed, 5);
}

// Stripes repeated far more often than there are pixels are drawn from the smallest mip
// levels: a missing level would make the texture incomplete, and it would sample black.
TEST_F(GlRendererTest, AMinifiedStripeTextureReadsItsMipLevels) {
  build([&](Scene& s) {
    red_box_scene(s);
    s.find("Box")->set_active(false);
    auto marker = std::make_shared<Material>("Marker", Color{0.2f, 0.9f, 0.3f, 1});
    marker->set_texture("marker_stripes");
    marker->set_texture_scale(Material::kMainTex, {64.0f, 64.0f});
    marker->set_unlit(true);
    MeshBuilder q;
    q.quad({-2, -1.5f, 0}, {2, -1.5f, 0}, {2, 1.5f, 0}, {-2, 1.5f, 0}, Color::white());
    GameObject& m = s.create("Marker");
    m.transform().set_local_position({0, 1, -4});
    m.add_component<MeshRenderer>(q.build_shared(), marker);
  });
  const Px c = at(frame(), kW / 2, kH / 2);
  EXPECT_GT(c.g, 150) << c.r << " " << c.g << " " << c.b;
  EXPECT_GT(c.g, c.r + 60);
}

TEST_F(GlRendererTest, MinimapDrawsTheWorldFromAboveIntoItsRectangle) {
  build(red_box_scene);
  MinimapView map;
  map.centre = {0, 0, -10};
  map.size = 20.0f;
  map.screen_rect = {200, 20, 100, 100};
  map.background = {0, 0, 1, 1};
  const auto img = frame(nullptr, {map});
  const Px middle = at(img, 250, 70);  // the box seen from above, in the map's centre
  EXPECT_GT(middle.r, 150);
  EXPECT_LT(middle.g, 80);
  const Px outside = at(img, 195, 70);
  EXPECT_FALSE(outside.r > 150 && outside.g < 80);  // nothing spills out of the rectangle
}

TEST_F(GlRendererTest, AMapLineIsDrawnOverTheTownAndUnderTheMovingThings) {
  build(red_box_scene);
  MinimapView map;
  map.centre = {0, 0, -10};
  map.size = 20.0f;
  map.screen_rect = {200, 20, 100, 100};
  map.background = {0, 0, 1, 1};
  // A green line across the map from west to east, through the box at the centre, then north.
  map.lines.push_back({{{-10, 0, -10}, {0, 0, -10}, {0, 0, -20}}, 2.0f, {0, 1, 0, 1}});
  const auto img = frame(nullptr, {map});
  const Px on_line = at(img, 215, 70);  // west of the box, over the ground
  EXPECT_GT(on_line.g, 200);
  EXPECT_LT(on_line.r, 80) << "in its own colour";
  const Px north = at(img, 250, 30);
  EXPECT_GT(north.g, 200) << "the line turns north";
  const Px box = at(img, 250, 70);
  EXPECT_GT(box.r, 150) << "the box, a moving thing, stays over the line";
  const Px south = at(img, 250, 100);
  EXPECT_LT(south.g - south.r, 40) << "grey ground where the line does not run";
}

TEST_F(GlRendererTest, UiPassDrawsPanelsAndTextInsideTheirRectangles) {
  UiSystem ui({static_cast<float>(kW), static_cast<float>(kH)});
  build([](Scene& s) {
    red_box_scene(s);
    GameObject& canvas = s.create("Canvas");
    canvas.add_component<Canvas>();
    GameObject& panel = s.create("Panel", &canvas);
    // The canvas is 1920 x 1080 units scaled to 320 x 240 pixels (about 0.19 per unit).
    panel.add_component<RectTransform>().place({0, 0}, {0, 0}, {0, 0}, {800, 400});
    panel.add_component<Image>(std::string("ui/rounded"), Color{1, 1, 1, 1});
    GameObject& label = s.create("Label", &canvas);
    label.add_component<RectTransform>().place({1, 1}, {1, 1}, {0, 0}, {800, 300});
    label.add_component<Text>("Skipwagon", 120, Color::black())
        .set_alignment(TextAlignment::MiddleCenter);
  });
  const auto img = frame(&ui);
  const Canvas* canvas = Canvas::all().front();
  const float k = canvas->scale_factor();
  const Px in_panel = at(img, static_cast<int>(400 * k), static_cast<int>(200 * k));
  EXPECT_GT(in_panel.r + in_panel.g + in_panel.b, 740);
  // Dark text pixels appear inside the label's rectangle and nowhere beside it.
  const int x0 = kW - static_cast<int>(800 * k), y0 = kH - static_cast<int>(300 * k);
  int inside = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = kW / 2; x < kW; ++x) {
      const Px p = at(img, x, y);
      const bool dark = p.r + p.g + p.b < 120;
      if (!dark) continue;
      (x >= x0 && y >= y0 ? inside : outside)++;
    }
  EXPECT_GT(inside, 30);
  EXPECT_EQ(outside, 0);
}

// A label's layout is kept between frames: a changed text, or the same text in a narrower
// rectangle, is laid out again, the text changed back draws as before, and the layouts of texts
// no frame draws any more (a countdown's) are let go.
TEST_F(GlRendererTest, ALabelIsLaidOutAgainWhenItsTextOrWidthChanges) {
  UiSystem ui({static_cast<float>(kW), static_cast<float>(kH)});
  Text* text = nullptr;
  RectTransform* place = nullptr;
  build([&](Scene& s) {
    red_box_scene(s);
    GameObject& canvas = s.create("Canvas");
    canvas.add_component<Canvas>();
    GameObject& paper = s.create("Paper", &canvas);  // white under the label: only text is dark
    paper.add_component<RectTransform>().place({0, 0}, {0, 0}, {0, 0}, {1920, 1080});
    paper.add_component<Image>().set_color(Color::white());
    GameObject& label = s.create("Label", &canvas);
    place = &label.add_component<RectTransform>();
    place->place({0, 0}, {0, 0}, {0, 0}, {1900, 1000});
    text = &label.add_component<Text>("MM MM", 150, Color::black());
  });
  // Dark pixels and the lowest row holding one.
  struct Ink {
    int count = 0, bottom = -1;
  };
  auto ink = [&](const std::vector<std::uint8_t>& img) {
    Ink k;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Px p = at(img, x, y);
        if (p.r + p.g + p.b >= 120) continue;
        ++k.count;
        k.bottom = y;
      }
    return k;
  };
  const auto wide = frame(&ui);
  const Ink m = ink(wide);
  ASSERT_GT(m.count, 100);
  text->set_text("ii ii");
  const Ink i = ink(frame(&ui));
  EXPECT_LT(i.count, m.count / 2) << "the new text, not the kept layout of the old";
  text->set_text("MM MM");
  EXPECT_EQ(frame(&ui), wide);
  // Narrower than the text: its second word goes to a second line.
  place->set_size_delta({400, 1000});
  const Ink wrapped = ink(frame(&ui));
  EXPECT_GT(wrapped.bottom, m.bottom + 10);
  for (int n = 0; n < 150; ++n) {
    text->set_text(std::to_string(n));
    frame(&ui);
  }
  EXPECT_LE(renderer_->ui().layouts_kept(), 100u);
}

// Sprites, plain rectangles and glyphs now share textures and so draw calls: a widget still
// covers the ones before it. A red panel laid over the right half of a black label hides that
// half, and a white label on the panel shows on it.
TEST_F(GlRendererTest, ALaterWidgetCoversAnEarlierOneWhateverItIsDrawnWith) {
  UiSystem ui({static_cast<float>(kW), static_cast<float>(kH)});
  build([&](Scene& s) {
    red_box_scene(s);
    GameObject& canvas = s.create("Canvas");
    canvas.add_component<Canvas>();
    auto widget = [&](const char* name, Vec2 offset, Vec2 size) -> GameObject& {
      return canvas_widget(s, canvas, name, offset, size);
    };
    widget("Paper", {0, 0}, {1920, 1080}).add_component<Image>().set_color(Color::white());
    widget("Under", {0, 0}, {1920, 400}).add_component<Text>("MMMMMMMMMMMM", 200, Color::black());
    widget("Panel", {960, 0}, {960, 400})
        .add_component<Image>(std::string("ui/rounded"), Color{0.9f, 0.1f, 0.1f, 1});
    widget("Over", {960, 0}, {960, 400}).add_component<Text>("MMMMMM", 200, Color::white());
  });
  const auto img = frame(&ui);
  const float k = Canvas::all().front()->scale_factor();
  int black_left = 0, black_right = 0, white_on_panel = 0;
  // Inside the label's band, away from the panel's rounded corners.
  for (int y = static_cast<int>(60 * k); y < static_cast<int>(340 * k); ++y)
    for (int x = 0; x < kW; ++x) {
      const Px p = at(img, x, y);
      const bool on_panel = x > static_cast<int>(1000 * k);
      if (p.r + p.g + p.b < 120) (on_panel ? black_right : black_left)++;
      if (on_panel && p.r > 200 && p.g > 200 && p.b > 200) ++white_on_panel;
    }
  EXPECT_GT(black_left, 50);
  EXPECT_EQ(black_right, 0) << "the earlier label shows through the panel laid over it";
  EXPECT_GT(white_on_panel, 50) << "the later label is hidden under the panel";
}

// The world under the HUD's opaque pieces and the minimap is left unshaded (their depth is
// cleared to the nearest first): every pixel they do not cover must be what the world alone
// draws there, at full and at half resolution, where the stretched view filters across edges.
TEST_F(GlRendererTest, WhatTheHudAndTheMapCoverIsLeftUnshadedAndNothingElse) {
  UiSystem ui({static_cast<float>(kW), static_cast<float>(kH)});
  build([&](Scene& s) {
    red_box_scene(s);
    GameObject& canvas = s.create("Canvas");
    canvas.add_component<Canvas>();
    auto widget = [&](const char* name, Vec2 offset, Vec2 size) -> GameObject& {
      return canvas_widget(s, canvas, name, offset, size);
    };
    // Over the box's left half, the sky beside it, and its right half (the canvas is 1663
    // units wide here, the box about 730-930): the box must show between them, and through
    // the see-through one.
    widget("Plain", {600, 300}, {200, 500}).add_component<Image>().set_color(Color{0, 0.8f, 0, 1});
    widget("Rounded", {1000, 100}, {400, 240})
        .add_component<Image>(std::string("ui/rounded"), Color{0.1f, 0.2f, 0.9f, 1});
    widget("SeeThrough", {880, 420}, {200, 300})
        .add_component<Image>()
        .set_color(Color{1, 1, 1, 0.3f});
  });
  MinimapView map;
  map.screen_rect = {20.0f, static_cast<float>(kH) - 120.0f, 100.0f, 100.0f};
  for (const float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    renderer_->set_quality({1024, 600.0f, scale});
    const auto world = frame();
    const auto hud = frame(&ui, {map});
    std::vector<Rect> pieces{map.screen_rect};
    for (const UiSystem::DrawItem& item : ui.draw_list()) pieces.push_back(item.screen_rect);
    ASSERT_EQ(pieces.size(), 4u);
    auto on_a_piece = [&](int x, int y) {
      for (const Rect& r : pieces)
        if (x >= std::floor(r.x) && x < std::ceil(r.x + r.w) && y >= std::floor(r.y) &&
            y < std::ceil(r.y + r.h))
          return true;
      return false;
    };
    int changed = 0, red_around = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (on_a_piece(x, y)) continue;
        const Px a = at(world, x, y), b = at(hud, x, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++changed;
        red_around += b.r > b.g + 60 && b.r > b.b + 60 ? 1 : 0;
      }
    EXPECT_EQ(changed, 0) << "the world around the HUD is not what it draws alone";
    EXPECT_GT(red_around, 200) << "the box shows beside the pieces";
    // Through the see-through piece the box is seen, not the clear colour.
    const Rect& glass = pieces[3];
    int reddish = 0;
    for (int y = static_cast<int>(glass.y) + 2; y < static_cast<int>(glass.y + glass.h) - 2; ++y)
      for (int x = static_cast<int>(glass.x) + 2; x < static_cast<int>(glass.x + glass.w) - 2;
           ++x) {
        const Px w = at(world, x, y), h = at(hud, x, y);
        if (w.r > w.g + 60 && h.r > h.g + 40) ++reddish;
      }
    EXPECT_GT(reddish, 50) << "the box is hidden under a see-through piece";
  }
}

// Gauges such as the health bar and the loading bar show their value as a filled share.
TEST_F(GlRendererTest, ASliderIsFilledFromTheLeftUpToItsValue) {
  UiSystem ui({static_cast<float>(kW), static_cast<float>(kH)});
  Slider* bar = nullptr;
  build([&](Scene& s) {
    red_box_scene(s);
    GameObject& canvas = s.create("Canvas");
    canvas.add_component<Canvas>();
    GameObject& o = s.create("Bar", &canvas);
    auto& rt = o.add_component<RectTransform>();  // across the top of the screen
    rt.set_anchors({0, 0}, {1, 0});
    rt.set_pivot({0, 0});
    rt.set_size_delta({0, 300});
    o.add_component<Image>().set_color({0.1f, 0.9f, 0.1f, 1});
    bar = &o.add_component<Slider>();
    bar->set_range(0, 100);
    bar->set_interactable(false);
  });
  auto green = [](const Px& p) { return p.g > 150 && p.r < 100; };
  const int y = 10;  // inside the bar, which spans the top of the screen
  for (float value : {25.0f, 75.0f}) {
    bar->set_value(value);
    const auto img = frame(&ui);
    int filled = 0;
    for (int x = 0; x < kW; ++x) filled += green(at(img, x, y)) ? 1 : 0;
    EXPECT_NEAR(filled, kW * value / 100.0f, 3) << "value " << value;
    EXPECT_TRUE(green(at(img, 2, y)));
    EXPECT_FALSE(green(at(img, kW - 3, y))) << "the rest of the track is dark";
  }
}

// Quads are drawn one call per texture where no overlap forbids it, and an overlapping quad
// still lands over what was submitted before it.
TEST_F(GlRendererTest, QuadBatchMergesRunsOfATextureUnlessAnOverlapOrdersThem) {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  const GLuint a = renderer_->textures().white().id;
  const GLuint b = renderer_->textures().add_rgba("test/white2", 1, 1, white, false, false).id;
  int calls = 0;
  QuadBatch batch(calls);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  batch.begin(kW, kH);
  const Vec2 uv{0.5f};
  batch.quad(a, {0, 0}, {100, 100}, uv, uv, {1, 0, 0, 1});    // red
  batch.quad(b, {200, 0}, {300, 100}, uv, uv, {0, 1, 0, 1});  // green, apart
  batch.quad(a, {0, 120}, {100, 220}, uv, uv, {0, 0, 1, 1});  // blue: joins the red run
  batch.quad(b, {40, 140}, {80, 180}, uv, uv, {0, 1, 0, 1});  // green over the blue
  batch.quad(a, {60, 160}, {70, 170}, uv, uv, {1, 1, 0, 1});  // yellow over that green
  EXPECT_EQ(batch.runs_pending(), 3u);
  batch.end();
  EXPECT_EQ(calls, 3);
  const auto img = renderer_->read_pixels(0, 0, kW, kH, kH);
  struct Case {
    int x, y, r, g, b;
  };
  for (const Case& c : {Case{10, 10, 255, 0, 0}, Case{250, 50, 0, 255, 0}, Case{10, 130, 0, 0, 255},
                        Case{45, 145, 0, 255, 0}, Case{65, 165, 255, 255, 0}}) {
    const Px p = at(img, c.x, c.y);
    EXPECT_EQ(p.r, c.r) << c.x << "," << c.y;
    EXPECT_EQ(p.g, c.g) << c.x << "," << c.y;
    EXPECT_EQ(p.b, c.b) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace engine
