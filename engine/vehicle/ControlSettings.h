#pragma once

#include "engine/input/SteeringScheme.h"

namespace engine {

// The player's control choices: steering scheme and tilt sensitivity. They live only as long as
// the program runs; every start begins from the defaults.
class ControlSettings {
 public:
  static ControlSettings& instance();

  static constexpr SteeringScheme kDefaultScheme = SteeringScheme::TouchButtons;
  static constexpr float kDefaultTiltSensitivity = 2.0f;
  static constexpr float kMaxTiltSensitivity = 4.0f;

  SteeringScheme scheme() const { return scheme_; }
  void set_scheme(SteeringScheme scheme) { scheme_ = scheme; }
  float tilt_sensitivity() const { return sensitivity_; }
  // Clamped to 0..kMaxTiltSensitivity.
  void set_tilt_sensitivity(float sensitivity);
  void reset();

 private:
  SteeringScheme scheme_ = kDefaultScheme;
  float sensitivity_ = kDefaultTiltSensitivity;
};

}  // namespace engine
