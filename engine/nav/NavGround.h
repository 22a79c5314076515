#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The walkable part of the ground as a union of axis-aligned rectangles seen from above.
// Points are (x, z) world metres; heights are the agent's business. Anything outside every
// rectangle is blocked, so a town block is simply left out and agents walk around it.
//
// Paths go through the centres of the overlaps between rectangles (the "doors" from one to the
// next), found with a shortest-path search, then shortened wherever a straight line stays on
// walkable ground. Same ground and same query always give the same path.
class NavGround {
 public:
  struct Area {
    Vec2 min;
    Vec2 max;
  };

  // Corners in any order. Rectangles must overlap or share an edge to connect.
  void add_area(const Vec2& corner_a, const Vec2& corner_b);
  const std::vector<Area>& areas() const { return areas_; }
  bool empty() const { return areas_.empty(); }

  bool contains(const Vec2& p) const;
  // The walkable point closest to `p` (`p` itself when walkable; `p` when the ground is empty).
  Vec2 nearest_point(const Vec2& p) const;
  // Whether the straight segment a-b stays on walkable ground all the way.
  bool segment_clear(const Vec2& a, const Vec2& b) const;

  // The corners to walk through from `from` to `to`, ending with `to` moved onto walkable
  // ground; the first corner is `from` moved onto walkable ground when it lies off it.
  // Empty optional when no walkable route joins the two.
  std::optional<std::vector<Vec2>> find_path(const Vec2& from, const Vec2& to) const;

 private:
  std::vector<Area> areas_;
};

}  // namespace engine
