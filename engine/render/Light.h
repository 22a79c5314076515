#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The sun: a directional light shining along its object's forward (-Z). One light is used per
// frame (the brightest enabled one on an active object); it casts the one shadow map.
class Light : public Component {
 public:
  Light() = default;
  explicit Light(Color color, float intensity = 1.0f) : color_(color), intensity_(intensity) {}

  const Color& color() const { return color_; }
  void set_color(const Color& c) { color_ = c; }
  float intensity() const { return intensity_; }
  void set_intensity(float i) { intensity_ = i; }
  bool shadows() const { return shadows_; }
  void set_shadows(bool b) { shadows_ = b; }
  // 0 = no darkening in shadow, 1 = only ambient light in shadow.
  float shadow_strength() const { return shadow_strength_; }
  void set_shadow_strength(float s) { shadow_strength_ = s; }

  // World direction the light travels (unit).
  Vec3 direction() const;

  static Light* main();

 private:
  Color color_{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity_ = 1.0f;
  bool shadows_ = true;
  float shadow_strength_ = 0.75f;
};

}  // namespace engine
