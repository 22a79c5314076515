#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the object's local Y axis: `height` is the whole length including both caps.
// A height below twice the radius leaves a sphere.
class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f);

  float radius() const { return radius_; }
  float height() const { return height_; }
  // Negative values read as 0; Bullet gets at least kMinRadius so the shape stays valid.
  void set_radius(float metres);
  void set_height(float metres);

  static constexpr float kMinRadius = 0.001f;  // m

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;

 private:
  float radius_;
  float height_;
};

}  // namespace engine
