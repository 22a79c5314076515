#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Draws the graphic on the same object again, offset on each diagonal, in the effect colour
// behind it, so a map icon or a label reads against any background.
class Outline : public Component {
 public:
  Outline() = default;
  explicit Outline(Color effect_color) : effect_color_(effect_color) {}

  const Color& effect_color() const { return effect_color_; }
  void set_effect_color(const Color& c) { effect_color_ = c; }
  // Canvas units along x and y.
  const Vec2& effect_distance() const { return effect_distance_; }
  void set_effect_distance(const Vec2& d) { effect_distance_ = d; }

 private:
  Color effect_color_{0.0f, 0.0f, 0.0f, 0.5f};
  Vec2 effect_distance_{1.0f, -1.0f};
};

}  // namespace engine
