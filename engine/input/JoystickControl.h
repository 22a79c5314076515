#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// The logic of the on-screen joystick: sideways steers, forward accelerates, back brakes (and
// reverses once stopped). The knob is kept inside the unit circle; a small dead zone keeps a
// resting thumb from creeping.
class JoystickControl {
 public:
  explicit JoystickControl(float dead_zone = 0.1f) : dead_zone_(dead_zone) {}

  // -1..1 each, +y forward.
  void set(float x, float y);
  // The knob dragged to `pointer` (screen pixels, y down) on a pad of `radius` pixels.
  void set_from_pointer(const Vec2& pointer, const Vec2& centre, float radius);
  void release() { knob_ = Vec2(0.0f); }

  Vec2 knob() const { return knob_; }
  float steer() const { return apply_dead_zone(knob_.x); }
  float throttle() const { return std::max(0.0f, apply_dead_zone(knob_.y)); }
  float brake() const { return std::max(0.0f, -apply_dead_zone(knob_.y)); }

 private:
  float apply_dead_zone(float v) const;
  float dead_zone_;
  Vec2 knob_{0.0f};
};

}  // namespace engine
