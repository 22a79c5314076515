#include "game/models/TruckModel.h"

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/models/Palette.h"

namespace game {

using namespace engine;

namespace {

using Axis = MeshBuilder::Axis;

struct Colors {
  Color cab, body, stripe;
};

// The paint covers the cab, the body's stripe and the arms' painted parts; the body itself
// keeps its kind's container colour.
Colors colors_of(const TruckLook& look) {
  switch (look.kind) {
    case TruckKind::SideLoader:
      return {look.paint, Palette::kContainerGrey, look.paint};
    case TruckKind::FrontLoader:
      return {look.paint, Palette::kContainerYellow, look.paint};
    case TruckKind::RearLoader:
    default:
      return {look.paint, Palette::kContainerWhite, look.paint};
  }
}

GameObject& part(Scene& scene, const std::string& name, GameObject* parent, const Vec3& at,
                 std::shared_ptr<Mesh> mesh) {
  GameObject& o = scene.create(name, parent);
  o.transform().set_local_position(at);
  if (mesh)
    o.add_component<MeshRenderer>(std::move(mesh), Material::vertex_lit())
        .set_layers(MeshRenderer::kWorld);  // the minimap shows an icon instead
  return o;
}

std::shared_ptr<Mesh> wheel_mesh(float r) {
  MeshBuilder mb;
  mb.cylinder({0, 0, 0}, r, 0.42f, 12, Axis::X, Palette::kTyre, Palette::kTyre * 1.2f);
  mb.cylinder({0, 0, 0}, r * 0.55f, 0.46f, 8, Axis::X, Palette::kRim, Palette::kRim);
  mb.cylinder({0, 0, 0}, r * 0.18f, 0.5f, 6, Axis::X, Palette::kDarkMetal, Palette::kDarkMetal);
  // Lug marks off the axle make the spin visible.
  mb.box({0, r * 0.36f, 0}, {0.5f, 0.08f, 0.08f}, Palette::kDarkMetal);
  mb.box({0, -r * 0.36f, 0}, {0.5f, 0.08f, 0.08f}, Palette::kDarkMetal);
  return mb.build_shared();
}

std::shared_ptr<Mesh> chassis_mesh(const Colors& c) {
  MeshBuilder mb;
  mb.box({0, 0.78f, 0.2f}, {1.9f, 0.36f, 7.6f}, Palette::kDarkMetal);
  // Mudguards over the front and the tandem rear axles.
  mb.box({-1.08f, 1.14f, -2.6f}, {0.5f, 0.1f, 1.4f}, Palette::kDarkMetal);
  mb.box({1.08f, 1.14f, -2.6f}, {0.5f, 0.1f, 1.4f}, Palette::kDarkMetal);
  mb.box({-1.08f, 1.14f, 2.25f}, {0.5f, 0.1f, 2.6f}, Palette::kDarkMetal);
  mb.box({1.08f, 1.14f, 2.25f}, {0.5f, 0.1f, 2.6f}, Palette::kDarkMetal);
  // Side step and fuel tank between the axles, painted like the cab.
  mb.cylinder({-1.0f, 0.75f, -0.6f}, 0.3f, 1.2f, 8, Axis::Z, Palette::kMetal, Palette::kMetal);
  mb.box({1.05f, 0.7f, -0.5f}, {0.3f, 0.45f, 1.4f}, c.cab * 0.8f);
  // Rear lights and bumper.
  mb.box({0, 0.72f, 4.05f}, {2.3f, 0.22f, 0.16f}, Palette::kWarningStripe);
  mb.box({-0.95f, 1.0f, 4.02f}, {0.3f, 0.18f, 0.08f}, Palette::kTailLight);
  mb.box({0.95f, 1.0f, 4.02f}, {0.3f, 0.18f, 0.08f}, Palette::kTailLight);
  return mb.build_shared();
}

// Cabs are built around their own origin at the chassis top, front face towards -z.
std::shared_ptr<Mesh> cab_mesh(TruckKind kind, const Colors& c) {
  MeshBuilder mb;
  const Color glass = Palette::kGlass;
  const Color trim = Palette::kDarkMetal;
  switch (kind) {
    case TruckKind::RearLoader: {  // flat-fronted cab-over
      mb.box({0, 1.05f, 0}, {2.45f, 2.1f, 2.1f}, c.cab);
      mb.box({0, 2.2f, 0.1f}, {2.3f, 0.2f, 1.8f}, c.cab * 0.9f);
      mb.quad({-1.1f, 1.15f, -1.06f}, {1.1f, 1.15f, -1.06f}, {1.1f, 1.95f, -1.06f},
              {-1.1f, 1.95f, -1.06f}, glass);
      break;
    }
    case TruckKind::SideLoader: {  // raked windscreen
      mb.box({0, 0.55f, 0}, {2.4f, 1.1f, 2.2f}, c.cab);
      mb.box({0, 1.55f, 0.35f}, {2.4f, 0.9f, 1.5f}, c.cab);
      mb.push(glm::translate(Mat4(1.0f), {0, 1.1f, -0.4f}));
      mb.ramp({0, 0, 0}, {2.4f, 0.9f, 0.7f}, glass);
      mb.pop();
      mb.box({0, 2.05f, 0.35f}, {2.2f, 0.1f, 1.3f}, c.cab * 0.85f);
      break;
    }
    case TruckKind::FrontLoader: {  // low cab with a bonnet in front
      mb.box({0, 0.5f, -0.6f}, {2.3f, 1.0f, 1.3f}, c.cab);
      mb.box({0, 1.25f, 0.35f}, {2.45f, 2.5f - 1.0f + 0.5f, 1.5f}, c.cab);
      mb.quad({-1.1f, 1.25f, -0.41f}, {1.1f, 1.25f, -0.41f}, {1.1f, 2.0f, -0.41f},
              {-1.1f, 2.0f, -0.41f}, glass);
      mb.box({0, 1.02f, -1.26f}, {1.6f, 0.5f, 0.04f}, trim);
      break;
    }
  }
  // Side windows, grille, headlights, mirrors and the amber beacon of a working truck.
  const float half = kind == TruckKind::FrontLoader ? 1.23f : 1.21f;
  const float wz = kind == TruckKind::FrontLoader ? 0.25f : -0.2f;
  mb.quad({half + 0.01f, 1.2f, wz + 0.6f}, {half + 0.01f, 1.2f, wz - 0.5f},
          {half + 0.01f, 1.9f, wz - 0.5f}, {half + 0.01f, 1.9f, wz + 0.6f}, glass);
  mb.quad({-half - 0.01f, 1.2f, wz - 0.5f}, {-half - 0.01f, 1.2f, wz + 0.6f},
          {-half - 0.01f, 1.9f, wz + 0.6f}, {-half - 0.01f, 1.9f, wz - 0.5f}, glass);
  const float front = kind == TruckKind::FrontLoader ? -1.25f : -1.1f;
  mb.box({0, 0.5f, front}, {1.4f, 0.45f, 0.06f}, trim);
  mb.box({-0.9f, 0.5f, front}, {0.35f, 0.22f, 0.08f}, Palette::kHeadlight);
  mb.box({0.9f, 0.5f, front}, {0.35f, 0.22f, 0.08f}, Palette::kHeadlight);
  mb.box({0, 0.08f, front - 0.05f}, {2.5f, 0.2f, 0.2f}, trim);
  mb.box({-1.35f, 1.6f, -0.7f}, {0.08f, 0.5f, 0.22f}, trim);
  mb.box({1.35f, 1.6f, -0.7f}, {0.08f, 0.5f, 0.22f}, trim);
  const float roof = kind == TruckKind::SideLoader ? 2.1f : 2.3f;
  mb.box({0, roof + 0.08f, 0.3f}, {0.9f, 0.16f, 0.25f}, Palette::kWarningStripe);
  return mb.build_shared();
}

// Bodies sit on the chassis top; their front face is at z = 0, running back to +z.
std::shared_ptr<Mesh> container_mesh(TruckKind kind, const Colors& c) {
  MeshBuilder mb;
  switch (kind) {
    case TruckKind::RearLoader: {
      mb.box({0, 1.15f, 2.2f}, {2.45f, 2.3f, 4.4f}, c.body);
      mb.box({0, 0.35f, 2.2f}, {2.5f, 0.3f, 4.45f}, c.stripe);
      mb.box({0, 2.36f, 2.2f}, {2.3f, 0.14f, 4.2f}, c.body * 0.9f);
      // Rear hopper: a sloped box hanging past the body with warning stripes.
      mb.box({0, 1.2f, 4.9f}, {2.5f, 2.0f, 1.0f}, c.body * 0.93f);
      mb.push(glm::translate(Mat4(1.0f), {0, 2.2f, 4.9f}));
      mb.ramp({0, 0, 0}, {2.5f, 0.25f, 1.0f}, c.body * 0.93f);
      mb.pop();
      mb.box({0, 0.45f, 5.41f}, {2.1f, 0.5f, 0.06f}, Palette::kDarkMetal);
      for (int i = 0; i < 4; ++i)
        mb.box({-0.95f + i * 0.63f, 1.35f, 5.42f}, {0.3f, 1.3f, 0.04f}, Palette::kWarningStripe);
      break;
    }
    case TruckKind::SideLoader: {
      mb.box({0, 1.2f, 2.55f}, {2.45f, 2.4f, 5.1f}, c.body);
      for (int i = 0; i < 6; ++i)
        mb.box({0, 1.2f, 0.4f + i * 0.85f}, {2.55f, 2.3f, 0.14f}, c.body * 0.85f);
      mb.box({0, 2.1f, 2.55f}, {2.56f, 0.35f, 5.0f}, c.stripe);
      mb.box({0, 1.3f, 5.12f}, {2.2f, 2.1f, 0.08f}, c.body * 0.92f);
      break;
    }
    case TruckKind::FrontLoader: {
      mb.box({0, 1.25f, 2.45f}, {2.45f, 2.5f, 4.9f}, c.body);
      mb.box({0, 1.9f, 2.45f}, {2.5f, 0.4f, 4.95f}, c.stripe);
      mb.hip_roof({0, 2.5f, 2.45f}, {2.45f, 0.3f, 4.9f}, 0.0f, c.body * 0.92f);
      mb.box({0, 1.25f, 4.92f}, {2.0f, 2.0f, 0.06f}, c.body * 0.85f);
      break;
    }
  }
  return mb.build_shared();
}

// Arms are built around their pivot.
std::shared_ptr<Mesh> arm_mesh(TruckKind kind, const Colors& c) {
  MeshBuilder mb;
  const Color steel = Palette::kMetal, dark = Palette::kDarkMetal;
  switch (kind) {
    case TruckKind::RearLoader:
      // The bin-lifting bar across the back of the hopper, on two side struts.
      mb.box({-1.2f, -0.9f, 0.1f}, {0.14f, 1.8f, 0.14f}, steel);
      mb.box({1.2f, -0.9f, 0.1f}, {0.14f, 1.8f, 0.14f}, steel);
      mb.box({0, -1.8f, 0.2f}, {2.5f, 0.18f, 0.25f}, dark);
      mb.box({0, -1.62f, 0.3f}, {1.6f, 0.2f, 0.1f}, Palette::kWarningStripe);
      break;
    case TruckKind::SideLoader:
      // A two-segment boom folded against the right side with a grabber claw.
      mb.box({0.2f, 0.0f, 0}, {0.4f, 0.4f, 0.5f}, dark);
      mb.box({0.4f, -0.6f, 0}, {0.25f, 1.3f, 0.3f}, c.cab);
      mb.box({0.6f, -1.2f, 0}, {0.3f, 0.2f, 1.4f}, steel);
      mb.box({0.6f, -1.0f, -0.7f}, {0.35f, 0.5f, 0.12f}, dark);
      mb.box({0.6f, -1.0f, 0.7f}, {0.35f, 0.5f, 0.12f}, dark);
      break;
    case TruckKind::FrontLoader:
      // Two arms from the body's front corners over the cab, ending in forks ahead of it.
      for (int s = -1; s <= 1; s += 2) {
        const float x = s * 1.32f;
        mb.box({x, 0.0f, 0.0f}, {0.16f, 0.5f, 0.3f}, dark);
        mb.box({x, 0.3f, -1.4f}, {0.14f, 0.16f, 2.9f}, c.cab * 0.8f);
        mb.box({x, -0.35f, -2.85f}, {0.14f, 1.2f, 0.16f}, c.cab * 0.8f);
        mb.box({x * 0.5f, -0.95f, -3.35f}, {0.12f, 0.1f, 1.0f}, steel);
      }
      mb.box({0, -0.95f, -2.9f}, {2.6f, 0.12f, 0.14f}, steel);
      break;
  }
  return mb.build_shared();
}

}  // namespace

TruckRig TruckModel::build(Scene& scene, const TruckLook& look, GameObject* parent,
                           std::string_view name) {
  const TruckKind kind = look.kind;
  const Colors c = colors_of(look);
  TruckRig rig;
  GameObject& root = scene.create(std::string(name), parent);
  rig.root = &root;
  rig.chassis = &part(scene, "Chassis", &root, {0, 0, 0}, chassis_mesh(c));
  const float deck = 0.96f;  // chassis top, metres above the ground
  const float cab_z = kind == TruckKind::FrontLoader ? -2.75f : -2.85f;
  rig.cab = &part(scene, "Cab", &root, {0, deck, cab_z}, cab_mesh(kind, c));
  const float body_front = kind == TruckKind::FrontLoader ? -1.65f : -1.7f;
  rig.container = &part(scene, "Container", &root, {0, deck, body_front}, container_mesh(kind, c));
  Vec3 arm_at{0, 0, 0};
  switch (kind) {
    case TruckKind::RearLoader:  // the bar swings up and back over the hopper
      arm_at = {0, 2.4f, 5.45f};
      rig.arm_axis = {1, 0, 0};
      rig.arm_lift_degrees = -95.0f;
      break;
    case TruckKind::SideLoader:  // the boom swings out to the right, towards the kerb
      arm_at = {1.25f, 2.2f, 0.6f};
      rig.arm_axis = {0, 0, 1};
      rig.arm_lift_degrees = 80.0f;
      break;
    case TruckKind::FrontLoader:  // the arms swing the forks up over the cab
      arm_at = {0, 2.3f, 0.2f};
      rig.arm_axis = {1, 0, 0};
      rig.arm_lift_degrees = 60.0f;
      break;
  }
  rig.arm = &part(scene, "Arm", rig.container, arm_at, arm_mesh(kind, c));

  const auto wheel = wheel_mesh(rig.wheel_radius);
  struct Axle {
    float z;
    bool steers;
  };
  const Axle axles[] = {{-2.6f, true}, {1.6f, false}, {2.9f, false}};
  int index = 0;
  for (const Axle& axle : axles)
    for (int side = -1; side <= 1; side += 2) {
      const std::string tag = std::to_string(index++);
      GameObject& pivot =
          part(scene, "WheelPivot" + tag, &root, {side * 1.08f, rig.wheel_radius, axle.z}, {});
      GameObject& w = part(scene, "Wheel" + tag, &pivot, {0, 0, 0}, wheel);
      if (axle.steers) rig.steer_pivots.push_back(&pivot);
      rig.wheels.push_back(&w);
    }
  return rig;
}

void TruckRig::set_steering(float degrees) const {
  for (GameObject* p : steer_pivots)
    p->transform().set_local_rotation(euler_degrees(0, degrees, 0));
}

void TruckRig::set_rolled_distance(float metres) const {
  // Rolling forward (-Z) turns the top of the wheel forward: a negative turn about +X.
  const float degrees = -glm::degrees(metres / wheel_radius);
  for (GameObject* w : wheels) w->transform().set_local_rotation(euler_degrees(degrees, 0, 0));
}

void TruckRig::set_arm(float t) const {
  if (!arm) return;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  arm->transform().set_local_rotation(
      glm::angleAxis(glm::radians(arm_lift_degrees * t), glm::normalize(arm_axis)));
}

}  // namespace game
