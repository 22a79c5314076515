#pragma once

#include "engine/core/Component.h"
#include "engine/input/JoystickControl.h"
#include "engine/input/SteeringWheelControl.h"

namespace engine {

// The moving part of an on-screen control, so the thumb sees what it does: a joystick's knob
// follows the stick, and a wheel's top mark goes round with the wheel's angle (the ring itself
// looks the same at every angle). It moves its own RectTransform, centred in its parent, each
// frame after the controls have updated.
class ControlIndicator : public Component {
 public:
  // `travel` is how far from the parent's centre the indicator may go, canvas units.
  ControlIndicator(const JoystickControl& stick, float travel) : stick_(&stick), travel_(travel) {}
  ControlIndicator(const SteeringWheelControl& wheel, float travel)
      : wheel_(&wheel), travel_(travel) {}

  void awake() override { place(); }
  void late_update() override { place(); }

 private:
  void place();
  const JoystickControl* stick_ = nullptr;
  const SteeringWheelControl* wheel_ = nullptr;
  float travel_;
};

}  // namespace engine
