/*
 * Fills a scene with a ground plane, a grid of boxes, a mover circling the origin, a chase camera,
 * four spinners and a pane with a scrolling texture. build() creates the objects once and returns
 * pointers to the ones a caller needs later; animate() then derives each pose from the time it is
 * given, so it can be called with any time in any order. The object pointers own nothing and are
 * good only while the scene's objects live.
 */
#include "engine/render/BoxScene.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Lcg.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

constexpr float kSpacing = 12.0f;     // metres between box centres
constexpr float kLoopRadius = 30.0f;  // metres, the mover's circle round the origin
constexpr float kLapSeconds = 40.0f;

// Every run draws the same scene.
using Rng = Lcg;

// From t = 0 to 1 red rises from 0.45 to 0.85 while green falls from 0.7 to 0.5; blue is 0.7 at
// both ends and 0.55 in the middle.
Color shade(float t) {
  return {0.45f + 0.4f * t, 0.5f + 0.2f * (1.0f - t), 0.55f + 0.3f * std::fabs(0.5f - t), 1.0f};
}

}  // namespace

BoxScene::Objects BoxScene::build(Scene& scene, int grid) {
  Objects out;
  scene.create("RenderSettings").add_component<RenderSettings>();
  GameObject& sun = scene.create("Sun");
  sun.transform().set_local_rotation(euler_degrees(-52.0f, 35.0f, 0.0f));
  sun.add_component<Light>();
  out.sun = &sun;

  const float half = grid * kSpacing * 0.5f;
  MeshBuilder plane;
  plane.quad_xz({0, 0, 0}, {half * 8.0f, half * 8.0f}, {0.52f, 0.62f, 0.45f, 1.0f});
  scene.create("Plane")
      .add_component<MeshRenderer>(plane.build_shared(), nullptr, true)
      .set_cast_shadows(false);

  // One renderer per box, as a scene of separate objects would have; the batcher merges them.
  Rng rng{7u};
  MeshBuilder unit;
  unit.box({0, 0.5f, 0}, {1, 1, 1}, Color::white(), false);
  const auto cube = unit.build_shared();
  for (int ix = 0; ix < grid; ++ix)
    for (int iz = 0; iz < grid; ++iz) {
      // The half step centres the grid on the origin: with grid = 4, half is 24 and the centres
      // fall at -18, -6, 6 and 18.
      const Vec3 at{-half + (ix + 0.5f) * kSpacing, 0.0f, -half + (iz + 0.5f) * kSpacing};
      // Leave the mover's loop free.
      const float r = std::hypot(at.x, at.z);
      // Drops centres between 21 and 39 metres out: (18, 18) at about 25.5 goes, (18, 6) at about
      // 19 stays. The test precedes the draws, so a dropped cell uses up no random numbers.
      if (std::fabs(r - kLoopRadius) < kSpacing * 0.75f) continue;
      // Multiplying two draws favours low boxes: 0.5 and 0.5 give 5.5 metres, where a single 0.5
      // would give 9.
      const float height = 2.0f + 14.0f * rng.next() * rng.next();
      MeshBuilder mb;
      mb.box({0, height * 0.5f, 0}, {6.0f, height, 6.0f}, shade(rng.next()), false);
      mb.box({0, height + 0.3f, 0}, {6.6f, 0.6f, 6.6f}, shade(rng.next()) * 0.8f, false);
      GameObject& o = scene.create("Box" + std::to_string(ix) + "_" + std::to_string(iz));
      o.transform().set_local_position(at);
      o.add_component<MeshRenderer>(mb.build_shared(), nullptr, true);
    }

  MeshBuilder body;
  body.box({0, 1.0f, 0}, {2.4f, 1.6f, 6.0f}, {0.85f, 0.25f, 0.2f, 1.0f});
  // Shifted towards -Z, the end that animate() points along the path.
  body.box({0, 2.2f, -1.6f}, {2.2f, 1.0f, 2.2f}, {0.9f, 0.9f, 0.85f, 1.0f});
  GameObject& mover = scene.create("Mover");
  mover.set_tag("Player");
  mover.add_component<MeshRenderer>(body.build_shared());
  out.mover = &mover;

  for (int i = 0; i < 4; ++i) {
    GameObject& s = scene.create("Spinner" + std::to_string(i));
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> * 0.5f;
    s.transform().set_local_position(
        {std::cos(a) * kLoopRadius * 0.5f, 1.5f, std::sin(a) * kLoopRadius * 0.5f});
    s.add_component<MeshRenderer>(cube).set_material(
        std::make_shared<Material>("Spinner", Color{0.95f, 0.75f, 0.2f, 1.0f}));
    s.transform().set_local_scale(Vec3(2.0f));
    out.spinners.push_back(&s);
  }

  out.pane = std::make_shared<Material>("Pane", Color{0.2f, 0.9f, 0.3f, 1.0f});
  out.pane->set_texture("marker_stripes");
  out.pane->set_unlit(true);
  out.pane->set_transparent(true);
  MeshBuilder pane;
  // Raised 5 cm so that it does not flicker against the ground plane at height 0.
  pane.quad_xz({0, 0.05f, 0}, {6.0f, 6.0f}, Color::white());
  scene.create("Pane")
      .add_component<MeshRenderer>(pane.build_shared(), out.pane)
      .set_cast_shadows(false);

  GameObject& cam = scene.create("ChaseCamera");
  cam.add_component<Camera>(55.0f, 0.3f, 600.0f);
  out.camera = &cam;
  // Gives the mover and camera their first pose; nothing above places them.
  animate(out, 0.0f);
  return out;
}

void BoxScene::animate(const Objects& o, float t) {
  const float a = t / kLapSeconds * 2.0f * std::numbers::pi_v<float>;
  // Counter-clockwise seen from above; forward (-Z of the object) along the circle's tangent.
  const Vec3 p{std::cos(a) * kLoopRadius, 0.0f, -std::sin(a) * kLoopRadius};
  // The derivative of p by the angle, without the radius, so its length is 1. At t = 10, a quarter
  // lap, p is (0, 0, -30) and ahead is (-1, 0, 0).
  const Vec3 ahead{-std::sin(a), 0.0f, -std::cos(a)};
  if (o.mover) {
    o.mover->transform().set_local_position(p);
    o.mover->transform().set_local_rotation(euler_degrees(0, yaw_degrees_of(ahead), 0));
  }
  if (o.camera) {
    o.camera->transform().set_local_position(p - ahead * 12.0f + Vec3(0, 5.5f, 0));
    o.camera->transform().look_at(p + ahead * 6.0f + Vec3(0, 1.2f, 0));
  }
  for (std::size_t i = 0; i < o.spinners.size(); ++i)
    o.spinners[i]->transform().set_local_rotation(
        euler_degrees(0, t * 45.0f + static_cast<float>(i) * 20.0f, 0));
  if (o.pane) o.pane->set_texture_offset({0.0f, -t * 0.6f});
}

}  // namespace engine
