#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/DriverInput.h"

namespace engine {
class TruckController;
}

namespace game {

class RoadNetwork;

// Drives a truck along a planned route the way a careful driver would: keeps to the right of
// the road's centre line, steers by pure pursuit of a point ahead on the route, holds a speed
// that suits the bends and the distance left, and brakes for whatever stands in its path
// (raycasts along the route ahead through the physics world) and for walkers near it.
class RouteDriver {
 public:
  struct Tuning {
    float lane_offset = 1.5f;  // m right of the centre line
    float cruise_kmh = 45.0f;
    float corner_kmh = 16.0f;         // through a right-angle bend
    float arrive_radius = 2.5f;       // m (ground plane) from the target that counts as there
    float lookahead_min = 5.0f;       // m
    float lookahead_per_kmh = 0.22f;  // extra m of lookahead per km/h
    float comfortable_decel = 2.5f;   // m/s², plans slowing down for bends and the target
    float wheelbase = 4.5f;           // m
    float keep_clear = 5.0f;          // m from the truck's front to anything it stops for
    float front_overhang = 4.0f;      // m from the truck's origin to its front
    // Walkers (objects with this tag) within this many metres of the route ahead count as
    // standing on it: they walk into the truck's path faster than a truck stops.
    float walker_margin = 3.5f;
    const char* walker_tag = "TrafficCar";
    float stuck_seconds = 3.0f;  // s stood still with throttle before backing up
    // s stood still nose to something before backing away from it (a civilian walks on).
    float blocked_seconds = 8.0f;
    float back_up_seconds = 2.0f;
  };

  RouteDriver() = default;
  explicit RouteDriver(Tuning tuning) : tuning_(tuning) {}

  // A route from `from` to `to` over `roads` shifted into the right-hand lane, ending at `to`
  // itself, leaving in the direction of `heading` (see DirectedRoute) where the roads allow; a
  // straight line to `to` when there are no roads or no road connects them.
  static std::vector<engine::Vec3> plan(const RoadNetwork* roads, const engine::Vec3& from,
                                        const engine::Vec3& heading, const engine::Vec3& to,
                                        float lane_offset);

  void set_route(std::vector<engine::Vec3> waypoints);
  void drive_to(const RoadNetwork* roads, const engine::Vec3& from, const engine::Vec3& heading,
                const engine::Vec3& to);
  const std::vector<engine::Vec3>& route() const { return route_; }
  bool has_route() const { return !route_.empty(); }
  void clear();

  // The input for this frame; `dt` is seconds of scaled game time since the last call.
  engine::DriverInput update(const engine::TruckController& truck, double dt);
  bool arrived() const { return arrived_; }
  // Metres (ground plane) from the truck to the route's end at the last update.
  float remaining() const { return remaining_; }
  // Distance to the obstacle the last update braked for, if any, m.
  std::optional<float> obstacle() const { return obstacle_; }

 private:
  // Metres along the route from the truck's front to the first solid thing on it.
  float obstacle_distance(const engine::TruckController& truck, const engine::Vec3& front,
                          float reach) const;
  // Metres along the route from the truck's front to the nearest walker close to it.
  float walker_distance(const engine::Vec3& front, float reach) const;
  Tuning tuning_;
  std::vector<engine::Vec3> route_;
  std::size_t next_ = 0;  // first waypoint not yet passed
  bool arrived_ = false;
  float remaining_ = 0.0f;
  std::optional<float> obstacle_;
  double stuck_for_ = 0.0;
  double backing_for_ = 0.0;
};

}  // namespace game
