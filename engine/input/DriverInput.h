#pragma once

namespace engine {

// What the driver asks of a vehicle during one step, whatever the controls were.
struct DriverInput {
  float steer = 0.0f;     // -1 full left .. +1 full right
  float throttle = 0.0f;  // 0..1
  // 0..1. Brakes while rolling forward; held at a standstill it drives backwards, as the
  // one-pedal touch controls expect.
  float brake = 0.0f;
  bool handbrake = false;  // brakes only, never reverses
  bool reverse = false;    // reverse gear selected: the throttle drives backwards
};

}  // namespace engine
