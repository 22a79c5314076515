#pragma once

#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/input/DriverInput.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {

class RigidBody;

// Drives the rigid body on its object as a Bullet raycast vehicle, from the player's controls
// (DriverControls under the ControlSettings scheme) or an override. Switching the component off
// (set_enabled(false)) stops the engine and holds the brakes, so the truck stands still; the
// wheels keep carrying it. While the body is kinematic the truck is held by script and the
// controller does nothing. The engine burns fuel while it runs, more with throttle; an empty
// tank stops it and the truck rolls to a halt.
//
// Gears are automatic: the brake pedal brakes while rolling forward and, held at a standstill,
// drives backwards; the throttle brakes a truck that is still rolling backwards first.
class TruckController : public Behaviour {
 public:
  explicit TruckController(VehicleSettings settings = {});
  ~TruckController() override;

  const VehicleSettings& settings() const { return settings_; }
  void set_settings(VehicleSettings settings);

  // Along the truck's forward axis: negative while backing up.
  float speed_kmh() const;
  float fuel() const { return fuel_; }
  void set_fuel(float amount);
  float tank_capacity() const { return settings_.tank_capacity; }
  bool engine_running() const;
  bool reversing() const { return reversing_; }
  // Front wheel angle, degrees, positive to the right.
  float steering_degrees() const { return steering_degrees_; }
  // The input applied in the last physics step.
  const DriverInput& input() const { return input_; }
  // Drives from `input` instead of the player's controls (an autopilot, a replay); nullopt
  // hands control back.
  void set_input_override(std::optional<DriverInput> input) { override_ = input; }

  RigidBody* body() const;
  int wheel_count() const;
  bool wheel_on_ground(int index) const;
  // World pose of a wheel's centre, for drawing it.
  Vec3 wheel_position(int index) const;
  Quat wheel_rotation(int index) const;

  void awake() override;
  void on_disable() override;
  void on_destroy() override;
  void update() override;
  void fixed_update() override;

  // Speeds below this count as standing still for the gear change, km/h.
  static constexpr float kStandstillKmh = 1.0f;

 private:
  struct Vehicle;
  void build_vehicle();
  void drop_vehicle();
  void hold_brakes();
  void apply(float drive, float brake, float dt);

  VehicleSettings settings_;
  std::unique_ptr<Vehicle> vehicle_;
  Ref<RigidBody> body_;
  float fuel_;
  bool reversing_ = false;
  float steering_degrees_ = 0.0f;
  DriverInput input_;
  std::optional<DriverInput> override_;
};

}  // namespace engine
