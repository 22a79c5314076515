#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

// Keeps its object (the camera) behind and above a target, easing towards that place so the
// view swings smoothly through turns. Switched off by deactivating its object; switched on
// again it starts right behind the target instead of sweeping across the town. Follows in
// scaled time, so it holds still while the game is frozen.
class ChaseCamera : public Behaviour {
 public:
  ChaseCamera() = default;

  Ref<GameObject> target{this, "target"};
  float distance = 11.0f;    // m behind the target
  float height = 4.5f;       // m above it
  float look_height = 1.5f;  // m above the target's origin, where the camera looks
  // Share of the remaining gap closed per second, as a rate (1/s): higher is stiffer.
  float follow_rate = 4.0f;
  float turn_rate = 8.0f;

  void set_target(GameObject& object) { target = object; }
  // Puts the camera at its resting place behind the target at once.
  void snap();

  void on_enable() override { snap(); }
  void late_update() override;

 private:
  bool desired_pose(Vec3& position, Quat& rotation) const;
};

}  // namespace engine
