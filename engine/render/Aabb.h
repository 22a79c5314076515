#pragma once

#include <algorithm>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in metres; starts empty so the first expand() sets it.
struct Aabb {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{-std::numeric_limits<float>::max()};

  bool empty() const { return min.x > max.x; }
  void expand(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void expand(const Aabb& b) {
    if (b.empty()) return;
    expand(b.min);
    expand(b.max);
  }
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extent() const { return (max - min) * 0.5f; }
  float radius() const { return empty() ? 0.0f : glm::length(extent()); }

  // The box around this box after `m` (all eight corners, so rotations stay covered).
  Aabb transformed(const Mat4& m) const {
    Aabb out;
    if (empty()) return out;
    for (int i = 0; i < 8; ++i) {
      const Vec3 c{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
      out.expand(Vec3(m * Vec4(c, 1.0f)));
    }
    return out;
  }
};

}  // namespace engine
