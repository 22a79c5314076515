#pragma once

#include "engine/input/DriverInput.h"
#include "engine/input/InputState.h"
#include "engine/input/JoystickControl.h"
#include "engine/input/PedalButton.h"
#include "engine/input/SteeringScheme.h"
#include "engine/input/SteeringWheelControl.h"

namespace engine {

// Turns everything the player touches into one DriverInput. The on-screen controls of the
// chosen scheme count (their widgets press, drag and release them); keyboard (arrows or WASD,
// space for the handbrake) and gamepad (left stick, triggers, south button for the handbrake)
// always count. Process-wide, like the devices: the widgets and the vehicle meet here.
class DriverControls {
 public:
  static DriverControls& instance();

  SteeringWheelControl& wheel() { return wheel_; }
  JoystickControl& joystick() { return joystick_; }
  PedalButton& left() { return left_; }
  PedalButton& right() { return right_; }
  PedalButton& accelerate() { return accelerate_; }
  PedalButton& brake() { return brake_; }

  // Springs the wheel back; seconds of real time.
  void update(double dt) { wheel_.update(dt); }
  void reset();

  // `tilt_sensitivity` 0..4 scales device tilt: full lock comes 60° / sensitivity past a small
  // dead zone, so at about 30° with the default 2.
  DriverInput read(const InputState& input, SteeringScheme scheme, float tilt_sensitivity) const;

  static constexpr float kTiltDeadZoneDegrees = 1.5f;
  static constexpr float kStickDeadZone = 0.15f;

 private:
  SteeringWheelControl wheel_;
  JoystickControl joystick_;
  PedalButton left_, right_, accelerate_, brake_;
};

}  // namespace engine
