#pragma once

namespace engine {

// How the player steers on a touch screen. The values are the settings screen's button indices.
// Keyboard and gamepad drive under every scheme.
enum class SteeringScheme { Tilt = 0, TouchButtons = 1, SteeringWheel = 2, Joystick = 3 };

}  // namespace engine
