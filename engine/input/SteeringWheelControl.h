#pragma once

#include "engine/core/Math.h"

namespace engine {

// The logic of the on-screen steering wheel: the pointer grabs it and turns it by the angle it
// sweeps around the wheel's centre; let go, it springs back to straight ahead. Angles are
// degrees, clockwise positive as seen on screen, so turning clockwise steers right.
class SteeringWheelControl {
 public:
  explicit SteeringWheelControl(float max_angle_degrees = 180.0f,
                                float return_speed_degrees_per_second = 360.0f);

  // `pointer_angle` is where the pointer is around the centre, e.g. from pointer_angle().
  void press(float pointer_angle);
  void drag(float pointer_angle);
  void release();
  // Springs the released wheel back; seconds of real time.
  void update(double dt);
  void reset();

  bool held() const { return held_; }
  float angle_degrees() const { return angle_; }
  float steer() const { return angle_ / max_angle_; }

  // The angle of a pointer around `centre` in screen pixels (y grows downwards), 0 straight up.
  static float pointer_angle(const Vec2& pointer, const Vec2& centre);

 private:
  float max_angle_;
  float return_speed_;
  float angle_ = 0.0f;
  float last_pointer_ = 0.0f;
  bool held_ = false;
};

}  // namespace engine
