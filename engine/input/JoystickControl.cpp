#include "engine/input/JoystickControl.h"

#include <algorithm>
#include <cmath>

namespace engine {

void JoystickControl::set(float x, float y) {
  Vec2 k(x, y);
  const float len = glm::length(k);
  knob_ = len > 1.0f ? k / len : k;
}

void JoystickControl::set_from_pointer(const Vec2& pointer, const Vec2& centre, float radius) {
  if (radius <= 0.0f) return;
  const Vec2 d = (pointer - centre) / radius;
  set(d.x, -d.y);
}

float JoystickControl::apply_dead_zone(float v) const {
  const float a = std::abs(v);
  if (a <= dead_zone_) return 0.0f;
  // Rescaled so the output still starts at 0 and reaches 1 at the rim.
  return std::copysign((a - dead_zone_) / (1.0f - dead_zone_), v);
}

}  // namespace engine
