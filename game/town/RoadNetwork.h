#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// The town's drivable roads as a graph: junctions are nodes, each road is an edge with a centre
// line (a polyline, so a road may curve) and a width. Positions are world metres on the ground
// plane (y = 0). The autopilot plans routes over it and the town builder lays the roads from it.
class RoadNetwork {
 public:
  struct Node {
    engine::Vec3 position;
  };
  struct Road {
    int from;
    int to;
    std::vector<engine::Vec3> centre;  // from the `from` junction to the `to` junction
    float width;                       // metres, kerb to kerb
    float length() const;
  };
  // A point on a road's centre line.
  struct RoadPoint {
    int road = -1;
    float along = 0.0f;  // metres from the road's `from` end
    engine::Vec3 position{0.0f};
    float distance = 0.0f;  // metres from the query point
  };

  int add_node(const engine::Vec3& position);
  // A straight road, or one through `via` points (curves are polylines).
  int add_road(int from, int to, float width, std::vector<engine::Vec3> via = {});

  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<Road>& roads() const { return roads_; }

  RoadPoint closest_point(const engine::Vec3& p) const;
  // Waypoints along road centre lines from the road point nearest `from` to the one nearest
  // `to` (shortest by length), ending with `to` itself. Empty when no road connects them.
  std::vector<engine::Vec3> route(const engine::Vec3& from, const engine::Vec3& to) const;
  // Whether `p` lies on a road surface (within half its width of a centre line).
  bool on_road(const engine::Vec3& p, float margin = 0.0f) const;

 private:
  std::vector<engine::Vec3> walk(int road, float from_along, float to_along) const;
  std::vector<Node> nodes_;
  std::vector<Road> roads_;
};

}  // namespace game
