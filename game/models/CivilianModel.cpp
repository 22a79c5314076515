/*
 * Builds people from boxes and a ball and poses them by turning a few joints. Arms and legs hang
 * from the body and the body from the root, so bobbing or tipping the body carries the limbs
 * along, while the root stays free for placing the person in the scene. Both pose methods write
 * absolute local transforms worked out from their arguments, so repeated calls do not add up.
 */
#include "game/models/CivilianModel.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/models/Palette.h"

namespace game {

using namespace engine;

namespace {

constexpr float kHip = 0.92f;       // pelvis height, metres
constexpr float kShoulder = 0.52f;  // above the pelvis

// `at` is the joint's place in the parent's space. The mesh must be modelled with that joint as
// its origin, because the pose methods later rotate the object about it.
GameObject& limb(Scene& scene, const char* name, GameObject* parent, const Vec3& at,
                 std::shared_ptr<Mesh> mesh) {
  GameObject& o = scene.create(name, parent);
  o.transform().set_local_position(at);
  o.add_component<MeshRenderer>(std::move(mesh), Material::vertex_lit())
      .set_layers(MeshRenderer::kWorld);  // the minimap shows an icon instead
  return o;
}

}  // namespace

CivilianRig CivilianModel::build(Scene& scene, int variant, GameObject* parent,
                                 std::string_view name) {
  static constexpr Color skins[] = {Palette::kSkinLight, Palette::kSkinMid, Palette::kSkinDark};
  static constexpr Color shirts[] = {Palette::kShirtRed, Palette::kShirtTeal, Palette::kShirtYellow,
                                     Palette::kShirtPurple};
  static constexpr Color hairs[] = {Palette::kHairDark, Palette::kHairBlond};
  // The sign is dropped, so -4 looks like 4. Variant 4 gives skin 1 (mid), shirt (1 + 4) % 4 = 1
  // (teal), hair 2 % 2 = 0 (dark) and, since 4 % 3 is 1, the wider girth of 1.12.
  const unsigned v = static_cast<unsigned>(variant < 0 ? -variant : variant);
  const Color skin = skins[v % 3], shirt = shirts[(v / 3 + v) % 4], hair = hairs[(v / 2) % 2];
  const float girth = 1.0f + 0.12f * static_cast<float>(v % 3 == 1);

  CivilianRig rig;
  rig.root = &scene.create(std::string(name), parent);

  MeshBuilder body;
  body.box({0, 0.26f, 0}, {0.44f * girth, 0.56f, 0.26f * girth}, shirt);
  body.box({0, 0.02f, 0}, {0.4f * girth, 0.14f, 0.24f * girth}, Palette::kTrousers);
  body.box({0, 0.58f, 0}, {0.12f, 0.1f, 0.12f}, skin);
  body.ball({0, 0.76f, 0}, 0.14f, 7, 4, skin, {1.0f, 1.12f, 1.0f});
  body.box({0, 0.86f, 0.02f}, {0.3f, 0.09f, 0.3f}, hair);
  body.box({0, 0.77f, 0.12f}, {0.28f, 0.2f, 0.06f}, hair);
  body.box({-0.05f, 0.78f, -0.135f}, {0.03f, 0.03f, 0.01f}, Palette::kHairDark);
  body.box({0.05f, 0.78f, -0.135f}, {0.03f, 0.03f, 0.01f}, Palette::kHairDark);
  rig.body = &limb(scene, "Body", rig.root, {0, kHip, 0}, body.build_shared());

  MeshBuilder arm;
  arm.box({0, -0.26f, 0}, {0.11f, 0.52f, 0.12f}, shirt);
  arm.box({0, -0.58f, 0}, {0.1f, 0.12f, 0.1f}, skin);
  const auto arm_mesh = arm.build_shared();
  const float sx = 0.28f * girth;
  rig.arm_left = &limb(scene, "ArmL", rig.body, {-sx, kShoulder, 0}, arm_mesh);
  rig.arm_right = &limb(scene, "ArmR", rig.body, {sx, kShoulder, 0}, arm_mesh);

  MeshBuilder leg;
  leg.box({0, -0.42f, 0}, {0.16f, 0.84f, 0.18f}, Palette::kTrousers);
  // The sole ends at -0.87 - 0.05 = -0.92, exactly kHip below the hip, so the shoes rest on the
  // root's y = 0. A new leg length needs a matching kHip.
  leg.box({0, -0.87f, -0.05f}, {0.17f, 0.1f, 0.28f}, Palette::kShoes);
  const auto leg_mesh = leg.build_shared();
  rig.leg_left = &limb(scene, "LegL", rig.body, {-0.11f, 0.0f, 0}, leg_mesh);
  rig.leg_right = &limb(scene, "LegR", rig.body, {0.11f, 0.0f, 0}, leg_mesh);
  return rig;
}

void CivilianRig::set_walk(float phase, float swing) const {
  // At phase 0.25 with the default swing s is 30: the legs turn to +30 and -30 degrees and the
  // arms to -24 and +24, each arm against the leg on its own side.
  const float s = std::sin(phase * 2.0f * std::numbers::pi_v<float>) * swing;
  leg_left->transform().set_local_rotation(euler_degrees(s, 0, 0));
  leg_right->transform().set_local_rotation(euler_degrees(-s, 0, 0));
  arm_left->transform().set_local_rotation(euler_degrees(-s * 0.8f, 0, 0));
  arm_right->transform().set_local_rotation(euler_degrees(s * 0.8f, 0, 0));
  // The body bobs twice per cycle, 3 cm at the top of each step.
  const float bob = std::abs(std::cos(phase * 2.0f * std::numbers::pi_v<float>)) * 0.03f;
  body->transform().set_local_position({0, kHip + bob, 0});
}

void CivilianRig::set_fallen(float t) const {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  // Tipping back about the heels: the pelvis swings from standing height down to lying
  // height (the torso's half thickness) while the body turns 90 degrees backwards.
  const float a = t * std::numbers::pi_v<float> * 0.5f;
  const float lying = 0.16f;  // metres: half the body's depth plus the hair
  // At t = 0.5 the pelvis is at y = 0.76, z = 0.65; at t = 1 it reaches y = 0.16, z = 0.92. The
  // arc is centred on the root, so the feet stay near the origin.
  body->transform().set_local_position(
      {0, kHip * std::cos(a) + lying * std::sin(a), kHip * std::sin(a)});
  body->transform().set_local_rotation(euler_degrees(glm::degrees(a), 0, 0));
  arm_left->transform().set_local_rotation(euler_degrees(0, 0, -110.0f * t));
  arm_right->transform().set_local_rotation(euler_degrees(0, 0, 110.0f * t));
  leg_left->transform().set_local_rotation(euler_degrees(0, 0, -12.0f * t));
  leg_right->transform().set_local_rotation(euler_degrees(0, 0, 12.0f * t));
}

}  // namespace game
