#include "game/scenes/RouteTracker.h"

#include <algorithm>
#include <limits>

#include "game/town/DirectedRoute.h"
#include "game/town/RoadNetwork.h"

namespace game {

using engine::Vec3;

namespace {

Vec3 flat(const Vec3& v) {
  return {v.x, 0.0f, v.z};
}

// The point of segment a-b nearest `p`, on the ground plane.
Vec3 nearest_on(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 ab = flat(b - a);
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(flat(p - a), ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + (b - a) * t;
}

}  // namespace

void RouteTracker::clear() {
  route_.clear();
  points_.clear();
  segment_ = 0;
  destination_.reset();
}

void RouteTracker::plan(const Vec3& position, const Vec3& heading, const Vec3& destination) {
  ++plans_;
  destination_ = destination;
  route_ = DirectedRoute::plan(roads_, position, flat(heading), destination);
  // Some places can only be reached by turning round: then the shortest way either direction.
  if (route_.empty()) route_ = roads_.route(position, destination);
  segment_ = 0;
}

bool RouteTracker::update(const Vec3& position, const Vec3& heading, const Vec3& destination) {
  const bool new_destination =
      !destination_ || glm::length(flat(destination - *destination_)) > kSameDestination;
  if (new_destination) plan(position, heading, destination);
  if (route_.size() < 2) {
    const bool changed = !points_.empty();
    points_.clear();
    return changed || new_destination;
  }

  // The vehicle's place on the route: the nearest point on the segments from the one it was
  // along to kLookAhead metres of route past that one's end.
  auto locate = [&](std::size_t& segment, Vec3& at) {
    float best = std::numeric_limits<float>::infinity(), ahead = 0.0f;
    for (std::size_t i = segment_; i + 1 < route_.size() && ahead <= kLookAhead; ++i) {
      const Vec3 q = nearest_on(route_[i], route_[i + 1], position);
      const float d = glm::length(flat(q - position));
      if (d < best) {
        best = d;
        segment = i;
        at = q;
      }
      // Counted from the end of the segment it was along, however long that one is.
      if (i > segment_) ahead += glm::length(flat(route_[i + 1] - route_[i]));
    }
    return best;
  };
  std::size_t segment = segment_;
  Vec3 at = route_[segment_];
  if (locate(segment, at) > kOffRoute) {
    plan(position, heading, destination);
    if (route_.size() < 2) {
      points_.clear();
      return true;
    }
    locate(segment, at);
  }
  segment_ = segment;

  std::vector<Vec3> next{at};
  next.insert(next.end(), route_.begin() + static_cast<std::ptrdiff_t>(segment_) + 1, route_.end());
  const bool changed = new_destination || next.size() != points_.size() ||
                       glm::length(flat(next.front() - points_.front())) > 0.0f;
  points_ = std::move(next);
  return changed;
}

}  // namespace game
