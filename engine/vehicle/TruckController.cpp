#include "engine/vehicle/TruckController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/DriverControls.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/ControlSettings.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;  // m/s², for the weight that rolling resistance scales with

// Probes the ground under each wheel through the physics world: the truck's own colliders and
// every trigger volume are passed through (Bullet's default probe would stop at a trigger and
// leave the wheel hanging).
class WheelRaycaster : public btVehicleRaycaster {
 public:
  explicit WheelRaycaster(const RigidBody* self) : self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    PhysicsWorld* world = PhysicsWorld::current_or_null();
    if (!world) return nullptr;
    const Vec3 origin = from_bt(from);
    const Vec3 ray = from_bt(to) - origin;
    const float length = glm::length(ray);
    auto hit = world->raycast(origin, ray, length, {.hit_triggers = false, .ignore = self_});
    if (!hit) return nullptr;
    result.m_hitPointInWorld = to_bt(hit->point);
    result.m_hitNormalInWorld = to_bt(hit->normal);
    result.m_distFraction = hit->distance / length;
    // The vehicle only tests the pointer; ground is always treated as fixed.
    return hit->collider;
  }

 private:
  const RigidBody* self_;
};

}  // namespace

struct TruckController::Vehicle {
  explicit Vehicle(const RigidBody* self) : raycaster(self) {}
  WheelRaycaster raycaster;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

TruckController::TruckController(VehicleSettings settings)
    : settings_(std::move(settings)), fuel_(settings_.tank_capacity) {}

TruckController::~TruckController() = default;

void TruckController::set_settings(VehicleSettings settings) {
  settings_ = std::move(settings);
  fuel_ = std::min(fuel_, settings_.tank_capacity);
  if (vehicle_) build_vehicle();
}

void TruckController::set_fuel(float amount) {
  fuel_ = std::clamp(amount, 0.0f, settings_.tank_capacity);
}

RigidBody* TruckController::body() const {
  return body_.get_if();
}

bool TruckController::engine_running() const {
  const RigidBody* rb = body();
  return is_active_and_enabled() && fuel_ > 0.0f && rb && !rb->is_kinematic();
}

float TruckController::speed_kmh() const {
  const RigidBody* rb = body();
  if (!rb) return 0.0f;
  return glm::dot(rb->velocity(), transform().forward()) * 3.6f;
}

void TruckController::awake() {
  RigidBody* rb = game_object().get_component<RigidBody>();
  if (!rb) rb = &game_object().add_component<RigidBody>(settings_.mass);
  body_ = rb;
  build_vehicle();
}

void TruckController::build_vehicle() {
  RigidBody* rb = body();
  if (!rb) return;
  drop_vehicle();
  rb->set_mass(settings_.mass);
  rb->set_center_of_mass(settings_.center_of_mass);
  rb->set_can_sleep(false);

  vehicle_ = std::make_unique<Vehicle>(rb);
  btRaycastVehicle::btVehicleTuning& t = vehicle_->tuning;
  t.m_suspensionStiffness = settings_.suspension_stiffness;
  t.m_suspensionCompression = settings_.damping_compression;
  t.m_suspensionDamping = settings_.damping_relaxation;
  t.m_maxSuspensionTravelCm = settings_.suspension_travel * 100.0f;
  t.m_frictionSlip = settings_.tyre_grip;
  // Bullet's default of 6000 N would not carry a truck; let one wheel take the whole weight
  // twice over (a kerb, a landing).
  t.m_maxSuspensionForce = settings_.mass * kGravity * 2.0f;

  auto& v = vehicle_->vehicle;
  v = std::make_unique<btRaycastVehicle>(t, rb->bullet_body(), &vehicle_->raycaster);
  v->setCoordinateSystem(0, 1, 2);
  for (const WheelSettings& w : settings_.wheels) {
    // Bullet places wheels relative to the centre of mass. With the axle along +X and the
    // suspension pointing down, the wheels roll along −Z, the engine's forward.
    btWheelInfo& info =
        v->addWheel(to_bt(w.connection - settings_.center_of_mass), btVector3(0, -1, 0),
                    btVector3(1, 0, 0), settings_.suspension_rest_length, w.radius, t, w.steered);
    info.m_rollInfluence = settings_.roll_influence;
  }
  rb->add_action(*v);
  if (!is_active_and_enabled()) hold_brakes();
}

void TruckController::drop_vehicle() {
  if (!vehicle_) return;
  if (RigidBody* rb = body()) rb->remove_action(*vehicle_->vehicle);
  vehicle_.reset();
}

void TruckController::on_disable() {
  hold_brakes();
}

void TruckController::on_destroy() {
  drop_vehicle();
}

void TruckController::update() {
  DriverControls::instance().update(Time::unscaled_delta());
}

void TruckController::hold_brakes() {
  if (!vehicle_) return;
  apply(0.0f, 1.0f, static_cast<float>(Time::fixed_delta()));
}

void TruckController::apply(float drive, float brake, float dt) {
  btRaycastVehicle& v = *vehicle_->vehicle;
  const int n = v.getNumWheels();
  if (n == 0) return;
  int driven = 0;
  for (const WheelSettings& w : settings_.wheels) driven += w.driven ? 1 : 0;
  const float speed = speed_kmh();
  // Full force until 80 % of the governed speed, then fading to none at it.
  const float top = drive >= 0.0f ? settings_.top_speed_kmh : settings_.reverse_top_speed_kmh;
  const float along = drive >= 0.0f ? speed : -speed;
  const float taper = std::clamp((top - along) / (0.2f * top), 0.0f, 1.0f);
  const float force = brake > 0.0f ? 0.0f : settings_.engine_force * drive * taper;
  // Bullet's brake is the largest impulse a wheel may take in one step, N·s.
  const float brake_impulse = settings_.brake_force * brake * dt / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const bool is_driven = settings_.wheels[i].driven && driven > 0;
    v.applyEngineForce(is_driven ? force / static_cast<float>(driven) : 0.0f, i);
    v.setBrake(brake_impulse, i);
  }
}

void TruckController::fixed_update() {
  RigidBody* rb = body();
  if (!rb || !vehicle_) return;
  const ControlSettings& controls = ControlSettings::instance();
  input_ = override_ ? *override_
                     : DriverControls::instance().read(InputState::current(), controls.scheme(),
                                                       controls.tilt_sensitivity());
  if (rb->is_kinematic()) return;
  const float dt = static_cast<float>(Time::fixed_delta());
  const float speed = speed_kmh();
  const DriverInput& in = input_;

  float drive = 0.0f;
  float brake = 0.0f;
  if (in.reverse) {
    reversing_ = true;
    drive = -in.throttle;
    brake = in.brake;
  } else if (in.throttle > 0.0f) {
    if (reversing_ && speed < -kStandstillKmh) {
      brake = in.throttle;
    } else {
      reversing_ = false;
      drive = in.throttle;
    }
  } else if (in.brake > 0.0f) {
    if (!reversing_ && speed > kStandstillKmh) {
      brake = in.brake;
    } else {
      reversing_ = true;
      drive = -in.brake;
    }
  } else if (std::abs(speed) < kStandstillKmh) {
    brake = 1.0f;  // no pedal at a standstill: hold, as an automatic gearbox does
  }
  if (in.handbrake) {
    brake = 1.0f;
    drive = 0.0f;
  }

  if (fuel_ > 0.0f) {
    const float rate =
        settings_.idle_consumption +
        (settings_.full_throttle_consumption - settings_.idle_consumption) * std::abs(drive);
    fuel_ = std::max(0.0f, fuel_ - rate * dt);
  }
  if (fuel_ <= 0.0f) drive = 0.0f;
  apply(drive, brake, dt);

  const float speed_share = std::clamp(std::abs(speed) / settings_.top_speed_kmh, 0.0f, 1.0f);
  const float lock = settings_.steering_lock_degrees *
                     (1.0f + (settings_.high_speed_steering - 1.0f) * speed_share);
  const float target = std::clamp(in.steer, -1.0f, 1.0f) * lock;
  const float turn = settings_.steering_speed_degrees * dt;
  steering_degrees_ += std::clamp(target - steering_degrees_, -turn, turn);
  btRaycastVehicle& v = *vehicle_->vehicle;
  for (int i = 0; i < v.getNumWheels(); ++i)
    if (settings_.wheels[i].steered) v.setSteeringValue(-glm::radians(steering_degrees_), i);

  // Rolling resistance (faded in over the first 0.5 m/s so a standing truck does not twitch)
  // and air drag, against the motion along the truck.
  const float ms = speed / 3.6f;
  const float rolling =
      settings_.rolling_resistance * settings_.mass * kGravity * std::clamp(ms / 0.5f, -1.0f, 1.0f);
  const float drag = settings_.air_drag * ms * std::abs(ms);
  rb->add_force(transform().forward() * -(rolling + drag));
}

int TruckController::wheel_count() const {
  return vehicle_ ? vehicle_->vehicle->getNumWheels() : 0;
}

bool TruckController::wheel_on_ground(int index) const {
  return index >= 0 && index < wheel_count() &&
         vehicle_->vehicle->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

Vec3 TruckController::wheel_position(int index) const {
  if (index < 0 || index >= wheel_count()) return Vec3(0.0f);
  return from_bt(vehicle_->vehicle->getWheelTransformWS(index).getOrigin());
}

Quat TruckController::wheel_rotation(int index) const {
  if (index < 0 || index >= wheel_count()) return identity_quat();
  return from_bt(vehicle_->vehicle->getWheelTransformWS(index).getRotation());
}

}  // namespace engine
