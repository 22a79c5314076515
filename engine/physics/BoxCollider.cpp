/*
 * Builds a Bullet box from a size and centre that are either given or derived from the object.
 * Derived bounds come from the installed provider, else from boxes on descendants, else from the
 * defaults of Bounds. Size is stored unscaled; scale enters only in make_shape().
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

namespace {
BoxCollider::BoundsProvider& provider() {
  static BoxCollider::BoundsProvider p;
  return p;
}
}  // namespace

// No world is joined yet, so set_center() only stores the value and make_shape() is not reached
// during construction.
BoxCollider::BoxCollider() : size_(1.0f) {
  const Bounds b = default_bounds(game_object());
  size_ = b.size;
  set_center(b.center);
}

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : size_(glm::abs(size)) {
  set_center(center);
}

void BoxCollider::set_size(const Vec3& size) {
  size_ = glm::abs(size);
  shape_changed();
}

void BoxCollider::set_bounds_provider(BoundsProvider p) {
  provider() = std::move(p);
}

BoxCollider::Bounds BoxCollider::default_bounds(const GameObject& object) {
  if (provider())
    if (auto b = provider()(object)) return *b;

  std::vector<BoxCollider*> boxes;
  for (GameObject* child : object.children())
    if (child->alive()) child->get_components_in_children<BoxCollider>(boxes, true);
  if (boxes.empty()) return {};

  Vec3 lo(std::numeric_limits<float>::max());
  Vec3 hi(std::numeric_limits<float>::lowest());
  const Transform& frame = object.transform();
  for (BoxCollider* box : boxes) {
    const Transform& t = box->game_object().transform();
    const Vec3 half = box->size() * 0.5f;
    // Each bit picks the sign on one axis: corner 5 (binary 101) is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                      (corner & 4) ? 1.0f : -1.0f);
      // Goes through world space into this object's frame, so rotated children are enclosed and
      // the object's own scale is left out; make_shape() applies it later.
      const Vec3 p = frame.inverse_transform_point(t.transform_point(box->center() + sign * half));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const Vec3& scale) const {
  // Bullet keeps a collision margin inside the box; a thin box needs a thinner margin.
  const Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(0.0005f));
  auto shape = std::make_unique<btBoxShape>(to_bt(half));
  const float thinnest = std::min({half.x, half.y, half.z});
  // A half extent of 0.5 m keeps 0.04; 0.02 m gets 0.01.
  shape->setMargin(std::min(0.04f, thinnest * 0.5f));
  return shape;
}

}  // namespace engine
