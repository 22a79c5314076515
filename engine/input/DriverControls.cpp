/*
 * Merges on-screen controls, keyboard and gamepad into one DriverInput per read. Steering
 * contributions are added and clamped at the end, so opposite ones cancel, while throttle and
 * brake take the strongest source and the handbrake needs just one. Reading changes nothing: the
 * controls keep their state until their own methods or reset() alter it.
 */
#include "engine/input/DriverControls.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Rescales what lies past the zone so the output grows from 0 without a step: with zone 0.15,
// -0.575 gives -(0.425 / 0.85) = -0.5. The zone must stay below 1.
float dead(float v, float zone) {
  return std::abs(v) <= zone ? 0.0f : std::copysign((std::abs(v) - zone) / (1.0f - zone), v);
}
}  // namespace

DriverControls& DriverControls::instance() {
  static DriverControls controls;
  return controls;
}

// Hold counts drop to 0 too, so a finger still down has to press again, and its late release is
// ignored.
void DriverControls::reset() {
  wheel_.reset();
  joystick_.release();
  left_.reset();
  right_.reset();
  accelerate_.reset();
  brake_.reset();
}

DriverInput DriverControls::read(const InputState& input, SteeringScheme scheme,
                                 float tilt_sensitivity) const {
  float steer = 0.0f;
  float throttle = 0.0f;
  float brake = 0.0f;
  bool handbrake = false;

  // The scheme's own on-screen controls. Pedals go with every scheme but the joystick, which
  // drives by itself.
  switch (scheme) {
    case SteeringScheme::Tilt:
      if (const auto& tilt = input.tilt_degrees()) {
        const float beyond = std::max(0.0f, std::abs(*tilt) - kTiltDeadZoneDegrees);
        // With sensitivity 2, a tilt of -16.5° leaves 15° past the dead zone and adds -15 * 2 / 60
        // = -0.5.
        steer += std::copysign(beyond, *tilt) * std::clamp(tilt_sensitivity, 0.0f, 4.0f) / 60.0f;
      }
      break;
    case SteeringScheme::TouchButtons:
      steer += right_.value() - left_.value();
      break;
    case SteeringScheme::SteeringWheel:
      steer += wheel_.steer();
      break;
    case SteeringScheme::Joystick:
      steer += joystick_.steer();
      throttle = std::max(throttle, joystick_.throttle());
      brake = std::max(brake, joystick_.brake());
      break;
  }
  if (scheme != SteeringScheme::Joystick) {
    throttle = std::max(throttle, accelerate_.value());
    brake = std::max(brake, brake_.value());
  }

  auto k = [&](Key a, Key b) { return input.key(a) || input.key(b) ? 1.0f : 0.0f; };
  steer += k(Key::Right, Key::D) - k(Key::Left, Key::A);
  throttle = std::max(throttle, k(Key::Up, Key::W));
  brake = std::max(brake, k(Key::Down, Key::S));
  handbrake = handbrake || input.key(Key::Space);

  const GamepadState& pad = input.gamepad();
  if (pad.connected) {
    steer += dead(pad.left_x, kStickDeadZone);
    throttle = std::max(throttle, std::clamp(pad.right_trigger, 0.0f, 1.0f));
    brake = std::max(brake, std::clamp(pad.left_trigger, 0.0f, 1.0f));
    handbrake = handbrake || pad.south;
  }

  DriverInput out;
  out.steer = std::clamp(steer, -1.0f, 1.0f);
  out.throttle = throttle;
  out.brake = brake;
  out.handbrake = handbrake;
  return out;
}

}  // namespace engine
