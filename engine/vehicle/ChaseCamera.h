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

  // A short shake on top of the follow: up to `amplitude` metres, dying away over `seconds`
  // of game time. A stronger shake replaces a weaker one still under way.
  void shake(float amplitude, float seconds);
  // Metres the view is shaken by now; 0 while still.
  float shake_amplitude() const;
  int shakes_started() const { return shakes_; }

  void on_enable() override { snap(); }
  void late_update() override;

 private:
  bool desired_pose(Vec3& position, Quat& rotation) const;

  float shake_amplitude_ = 0.0f;  // m at the start of the shake
  float shake_seconds_ = 0.0f;
  float shake_age_ = 0.0f;   // s
  Vec3 shake_offset_{0.0f};  // applied last frame, taken off before following
  int shakes_ = 0;
};

}  // namespace engine
