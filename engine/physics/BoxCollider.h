#pragma once

#include <functional>
#include <optional>

#include "engine/physics/Collider.h"

namespace engine {

class GameObject;

// A box, `size` metres along the object's local axes before scaling.
class BoxCollider : public Collider {
 public:
  // A box in the object's local frame, m.
  struct Bounds {
    Vec3 center{0.0f};
    Vec3 size{1.0f};
  };
  using BoundsProvider = std::function<std::optional<Bounds>(const GameObject&)>;

  // Sized to the object's bounds, as a box added at run time is: see default_bounds().
  BoxCollider();
  explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.0f));

  const Vec3& size() const { return size_; }
  void set_size(const Vec3& size);

  // The bounds provider's answer when one is installed and knows the object (a renderer knows
  // its meshes); else the union of the box colliders below the object; else a 1 m cube at the
  // object's origin. The object's scale applies on top, as for any size.
  static Bounds default_bounds(const GameObject& object);
  static void set_bounds_provider(BoundsProvider provider);

 protected:
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;

 private:
  Vec3 size_;
};

}  // namespace engine
