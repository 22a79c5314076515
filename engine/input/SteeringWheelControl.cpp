/*
 * Adds up the pointer's angle changes between drags into a wheel angle, limited each way, which
 * update() unwinds to 0 after release.
 */
#include "engine/input/SteeringWheelControl.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A maximum of at least 1 keeps steer() from dividing by zero; a negative return speed becomes 0,
// which leaves the wheel where it was let go.
SteeringWheelControl::SteeringWheelControl(float max_angle_degrees,
                                           float return_speed_degrees_per_second)
    : max_angle_(std::max(1.0f, max_angle_degrees)),
      return_speed_(std::max(0.0f, return_speed_degrees_per_second)) {}

void SteeringWheelControl::press(float pointer_angle) {
  held_ = true;
  last_pointer_ = pointer_angle;
}

void SteeringWheelControl::drag(float pointer_angle) {
  if (!held_) return;
  // The shortest way round, so crossing the bottom of the wheel (±180°) does not jump.
  float delta = std::remainder(pointer_angle - last_pointer_, 360.0f);
  // Follows the pointer even at the wheel's stop, so turning back moves the wheel at once.
  last_pointer_ = pointer_angle;
  angle_ = std::clamp(angle_ + delta, -max_angle_, max_angle_);
}

void SteeringWheelControl::release() {
  held_ = false;
}

void SteeringWheelControl::update(double dt) {
  if (held_) return;
  const float step = return_speed_ * static_cast<float>(dt);
  // Ends at 0 without overshooting: with a step of 36, an angle of 20 becomes 0.
  angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
}

void SteeringWheelControl::reset() {
  angle_ = 0.0f;
  held_ = false;
}

float SteeringWheelControl::pointer_angle(const Vec2& pointer, const Vec2& centre) {
  const Vec2 d = pointer - centre;
  return glm::degrees(std::atan2(d.x, -d.y));
}

}  // namespace engine
