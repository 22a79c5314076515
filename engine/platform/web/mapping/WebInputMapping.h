#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/input/InputState.h"

namespace engine {

// What the browser's input events mean to the engine, as pure functions of their fields (no
// browser calls), so the native build tests them too: keys by KeyboardEvent.code, a gamepad in
// the W3C standard mapping, and the sideways tilt of the held screen from the motion sensor or
// from the orientation angles.
class WebInputMapping {
 public:
  // engine::Key for a KeyboardEvent.code ("ArrowLeft", "KeyW", "Space", ...): the same keys the
  // desktop reads; Key::Count for a key the game does not use (the browser keeps those).
  static Key key_for_code(std::string_view code);

  // The pad as the engine reads it from a Gamepad's `mapping`, `axes` and buttons' `value` and
  // `pressed`: left stick (the browser's +y is the stick pulled back, the engine's +y pushed
  // forward), triggers 6 and 7 (0 released .. 1 fully pulled), A 0, B 1, Y 3, Start 9.
  // Not connected for any other mapping, or with fewer axes or buttons than it has.
  static GamepadState standard_gamepad(std::string_view mapping, std::span<const double> axes,
                                       std::span<const double> values,
                                       std::span<const bool> pressed);

  // Sideways tilt in degrees (positive with the screen's right edge lowered, as a wheel turned
  // right) from DeviceMotionEvent.accelerationIncludingGravity in device axes (m/s^2, the
  // reaction to gravity: +z up for a phone lying face up) and the screen's rotation
  // (screen.orientation.angle: 0 portrait, 90 or 270 landscape). Nullopt for a reading with no
  // gravity in it (free fall, or a browser that fills in zeros).
  static std::optional<float> tilt_from_gravity(double gx, double gy, double gz, int angle_deg);

  // The same from DeviceOrientationEvent's beta (front-back, -180..180) and gamma (left-right,
  // -90..90) in degrees: the gravity they imply goes through tilt_from_gravity.
  static float tilt_from_orientation(double beta_deg, double gamma_deg, int angle_deg);
};

}  // namespace engine
