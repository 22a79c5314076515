#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class RoadNetwork;

// The way from a moving vehicle to one destination along the roads (DirectedRoute: leaving
// the way it faces, never doubling back but at a dead end), kept up to date as it drives: the
// part behind the vehicle is dropped, and the route is planned anew when the destination
// changes or the vehicle strays more than kOffRoute from it (a wrong turn). Positions are world
// metres; distances are measured on the ground plane.
class RouteTracker {
 public:
  static constexpr float kOffRoute = 9.0f;         // m from the route's line: a road and a half
  static constexpr float kLookAhead = 60.0f;       // m of route searched past the vehicle's place,
                                                   // so a route that passes a place twice (round a
                                                   // block) is not cut short at its second pass
  static constexpr float kSameDestination = 0.5f;  // m

  explicit RouteTracker(const RoadNetwork& roads) : roads_(roads) {}

  // Follows the vehicle at `position`, facing `heading`; true when points() changed.
  bool update(const engine::Vec3& position, const engine::Vec3& heading,
              const engine::Vec3& destination);
  void clear();

  // From the vehicle's place on the route to the destination itself; empty when no road
  // leads there or nothing is tracked.
  const std::vector<engine::Vec3>& points() const { return points_; }
  // How many times a route was planned since construction.
  int plans() const { return plans_; }

 private:
  void plan(const engine::Vec3& position, const engine::Vec3& heading,
            const engine::Vec3& destination);

  const RoadNetwork& roads_;
  std::vector<engine::Vec3> route_;  // as planned
  std::size_t segment_ = 0;          // route_[segment_] .. route_[segment_ + 1] holds the vehicle
  std::optional<engine::Vec3> destination_;
  std::vector<engine::Vec3> points_;
  int plans_ = 0;
};

}  // namespace game
