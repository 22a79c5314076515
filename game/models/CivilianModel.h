#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// The objects of one built person: about 1.75 m tall, standing on the root's origin, facing -Z.
// Limbs are pivots at the shoulders and hips so a walk or a fall is a few rotations.
struct CivilianRig {
  engine::GameObject* root = nullptr;
  engine::GameObject* body = nullptr;  // pelvis pivot: torso, head and hair hang from it
  engine::GameObject* arm_left = nullptr;
  engine::GameObject* arm_right = nullptr;
  engine::GameObject* leg_left = nullptr;
  engine::GameObject* leg_right = nullptr;

  // Walking: `phase` in cycles (one cycle = two steps); 0 stands still with limbs straight.
  void set_walk(float phase, float swing_degrees = 30.0f) const;
  // 0 = standing, 1 = lying on the back on the ground, arms spread (the "IsDied" pose).
  void set_fallen(float t) const;
};

class CivilianModel {
 public:
  // `variant` picks skin, hair, shirt and build, so a street of people is not one person.
  static CivilianRig build(engine::Scene& scene, int variant, engine::GameObject* parent = nullptr,
                           std::string_view name = "Civilian");
};

}  // namespace game
