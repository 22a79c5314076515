#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace game {

class RoadNetwork;

// Shortest route over the road network for a vehicle that cannot turn on the spot: it leaves
// in the direction the vehicle faces and never doubles back along the road it arrived on,
// except at a dead end, so a truck facing away from its target goes round the block instead of
// trying to turn across a road narrower than its turning circle. Waypoints follow the centre
// lines and end with `to` itself; empty when no such route exists.
class DirectedRoute {
 public:
  static std::vector<engine::Vec3> plan(const RoadNetwork& roads, const engine::Vec3& from,
                                        const engine::Vec3& heading, const engine::Vec3& to);
};

}  // namespace game
