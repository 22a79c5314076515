#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One wheel of a raycast vehicle, in the vehicle object's frame (forward −Z, up +Y).
struct WheelSettings {
  Vec3 connection{0.0f};  // where the suspension meets the chassis, m
  float radius = 0.5f;    // m
  bool steered = false;
  bool driven = false;
};

// The tuning of one vehicle, plain data that content fills. Defaults: a two-axle garbage truck
// of 9 t with a 4.5 m wheelbase, governed at 80 km/h.
struct VehicleSettings {
  float mass = 9000.0f;                   // kg
  Vec3 center_of_mass{0.0f, 0.6f, 0.0f};  // object frame, m: low, so it leans but stays upright
  float engine_force = 12000.0f;          // N at the driven wheels, all together
  float brake_force = 60000.0f;           // N at all wheels together
  float top_speed_kmh = 80.0f;
  float reverse_top_speed_kmh = 20.0f;
  float steering_lock_degrees = 35.0f;   // front wheels at full lock
  float steering_speed_degrees = 90.0f;  // how fast the front wheels turn, degrees per second
  // Fraction of the lock left at top speed, so a heavy truck cannot be flicked over at speed.
  float high_speed_steering = 0.3f;

  // Suspension, per wheel. Stiffness and damping are per kilogram of chassis (Bullet's raycast
  // vehicle convention): 25 sags a four-wheeled chassis by g / (4 × 25) ≈ 0.1 m.
  float suspension_rest_length = 0.45f;  // m
  float suspension_travel = 0.3f;        // m either way from rest
  float suspension_stiffness = 25.0f;
  float damping_compression = 2.5f;
  float damping_relaxation = 3.5f;
  float tyre_grip = 1.2f;       // friction coefficient of the tyres
  float roll_influence = 0.2f;  // 0..1: how much cornering force rolls the body

  float rolling_resistance = 0.02f;  // fraction of the weight, opposing motion (drivetrain too)
  float air_drag = 4.0f;             // N per (m/s)²

  // Fuel in units of the tank (the game shows it as a percentage with a 100 tank).
  float tank_capacity = 100.0f;
  float idle_consumption = 0.04f;           // per second with the engine running
  float full_throttle_consumption = 0.35f;  // per second at full throttle

  std::vector<WheelSettings> wheels = {
      {{-1.1f, 0.85f, -2.4f}, 0.5f, true, false},
      {{1.1f, 0.85f, -2.4f}, 0.5f, true, false},
      {{-1.1f, 0.85f, 2.1f}, 0.5f, false, true},
      {{1.1f, 0.85f, 2.1f}, 0.5f, false, true},
  };
};

}  // namespace engine
