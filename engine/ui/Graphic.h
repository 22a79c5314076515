#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// Something the renderer draws in its object's rectangle. A graphic that is a raycast target
// catches pointer presses, so an opaque panel shields the controls behind it.
class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void set_color(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void set_alpha(float a) { color_.a = a; }

  bool raycast_target() const { return raycast_target_; }
  void set_raycast_target(bool b) { raycast_target_ = b; }

  // Enabled and on an object active in the hierarchy: the renderer draws it.
  bool visible() const;
  Rect rect() const;

 protected:
  explicit Graphic(Color color, bool raycast_target)
      : color_(color), raycast_target_(raycast_target) {}

 private:
  Color color_;
  bool raycast_target_;
};

}  // namespace engine
