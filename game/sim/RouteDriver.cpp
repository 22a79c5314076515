#include "game/sim/RouteDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/TruckController.h"
#include "game/town/DirectedRoute.h"
#include "game/town/RoadNetwork.h"

namespace game {

namespace {

using engine::Vec3;

Vec3 flat(const Vec3& v) {
  return {v.x, 0.0f, v.z};
}

float flat_distance(const Vec3& a, const Vec3& b) {
  return glm::length(flat(a - b));
}

Vec3 right_of(const Vec3& dir) {
  const Vec3 d = flat(dir);
  const float len = glm::length(d);
  return len < 1e-4f ? Vec3(0.0f) : glm::cross(d / len, engine::kUp);
}

// Turn in radians between the segments meeting at route[i].
float bend_at(const std::vector<Vec3>& route, std::size_t i) {
  if (i == 0 || i + 1 >= route.size()) return 0.0f;
  const Vec3 a = flat(route[i] - route[i - 1]);
  const Vec3 b = flat(route[i + 1] - route[i]);
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-3f || lb < 1e-3f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a / la, b / lb), -1.0f, 1.0f));
}

}  // namespace

std::vector<Vec3> RouteDriver::plan(const RoadNetwork* roads, const Vec3& from, const Vec3& heading,
                                    const Vec3& to, float lane_offset) {
  std::vector<Vec3> centre;
  if (roads) centre = DirectedRoute::plan(*roads, from, flat(heading), to);
  if (roads && centre.empty()) centre = roads->route(from, to);
  if (centre.empty()) return {flat(to)};
  // Drop points closer than a metre to the one before: they carry no direction.
  std::vector<Vec3> line;
  for (const Vec3& p : centre)
    if (line.empty() || flat_distance(line.back(), p) > 1.0f) line.push_back(flat(p));
  // Around a sharp bend the lane is left and rejoined `kSwing` metres either side, and a turn to
  // the right takes its corner on the centre line: a truck's turning circle and its rear wheels
  // cutting inside would otherwise clip the inner kerb.
  constexpr float kSharp = 0.5f;   // rad
  constexpr float kSwing = 12.0f;  // m
  std::vector<Vec3> pts;
  std::vector<bool> on_centre;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const float bend = bend_at(line, i);
    if (bend < kSharp) {
      pts.push_back(line[i]);
      on_centre.push_back(false);
      continue;
    }
    const Vec3 in = line[i] - line[i - 1], out = line[i + 1] - line[i];
    const bool right_turn = glm::cross(in, out).y < 0.0f;
    const float before = std::min(kSwing, glm::length(in) * 0.5f);
    const float after = std::min(kSwing, glm::length(out) * 0.5f);
    if (before > 2.0f) {
      pts.push_back(line[i] - glm::normalize(in) * before);
      on_centre.push_back(false);
    }
    pts.push_back(line[i]);
    on_centre.push_back(right_turn);
    if (after > 2.0f) {
      pts.push_back(line[i] + glm::normalize(out) * after);
      on_centre.push_back(false);
    }
  }
  std::vector<Vec3> out;
  const std::size_t last = pts.size() - 1;
  for (std::size_t i = 0; i < last; ++i) {
    if (on_centre[i]) {
      out.push_back(pts[i]);
      continue;
    }
    const Vec3 in = i > 0 ? right_of(pts[i] - pts[i - 1]) : Vec3(0.0f);
    const Vec3 outward = right_of(pts[i + 1] - pts[i]);
    Vec3 n = in + outward;
    const float len = glm::length(n);
    if (len < 1e-4f) {
      n = outward;
    } else {
      n /= len;
      // A mitred corner keeps the lane's width through the bend.
      const float c = std::max(0.5f, glm::dot(n, outward));
      n /= c;
    }
    out.push_back(pts[i] + n * lane_offset);
  }
  out.push_back(flat(to));
  return out;
}

void RouteDriver::set_route(std::vector<Vec3> waypoints) {
  route_ = std::move(waypoints);
  next_ = 0;
  arrived_ = false;
  stuck_for_ = backing_for_ = 0.0;
}

void RouteDriver::drive_to(const RoadNetwork* roads, const Vec3& from, const Vec3& heading,
                           const Vec3& to) {
  set_route(plan(roads, from, heading, to, tuning_.lane_offset));
}

void RouteDriver::clear() {
  set_route({});
}

float RouteDriver::obstacle_distance(const engine::TruckController& truck, const Vec3& front,
                                     float reach) const {
  const engine::PhysicsWorld* world = engine::PhysicsWorld::current_or_null();
  if (!world) return INFINITY;
  const engine::RaycastOptions solid{.hit_triggers = false, .ignore = truck.body()};
  // Along the route ahead, segment by segment, so a bend does not look into the corner's
  // buildings: rays across the truck's width and a little more, closer together than a
  // civilian is wide, at bumper and at head height.
  Vec3 a = front;
  float along = 0.0f;
  for (std::size_t i = next_; i < route_.size() && along < reach; ++i) {
    const Vec3 ab = flat(route_[i] - a);
    const float len = glm::length(ab);
    if (len < 0.5f) continue;
    const Vec3 dir = ab / len;
    const Vec3 side = right_of(dir);
    const float length = std::min(len, reach - along);
    float nearest = INFINITY;
    for (float lateral : {-1.4f, -0.7f, 0.0f, 0.7f, 1.4f})
      for (float height : {0.8f, 1.6f})
        if (auto hit =
                world->raycast(a + side * lateral + Vec3(0.0f, height, 0.0f), dir, length, solid))
          nearest = std::min(nearest, hit->distance);
    if (std::isfinite(nearest)) return along + nearest;
    along += len;
    a = flat(route_[i]);
  }
  return INFINITY;
}

float RouteDriver::walker_distance(const Vec3& front, float reach) const {
  const engine::Engine* e = engine::Engine::current_or_null();
  if (!e) return INFINITY;
  float nearest = INFINITY;
  for (engine::GameObject* w : e->find_all_with_tag(tuning_.walker_tag)) {
    const Vec3 p = flat(w->transform().position());
    Vec3 a = front;
    float along = 0.0f;
    for (std::size_t i = next_; i < route_.size() && along < reach; ++i) {
      const Vec3 b = route_[i];
      const Vec3 ab = b - a;
      const float len = glm::length(ab);
      if (len > 1e-3f) {
        const float u = std::clamp(glm::dot(p - a, ab) / (len * len), 0.0f, 1.0f);
        // Only ahead of the front: a walker beside the cab is not in the way.
        if ((i > next_ || u > 0.0f) && glm::length(p - (a + ab * u)) < tuning_.walker_margin)
          nearest = std::min(nearest, along + u * len);
      }
      along += len;
      a = b;
    }
  }
  return nearest;
}

engine::DriverInput RouteDriver::update(const engine::TruckController& truck, double dt) {
  engine::DriverInput in;
  obstacle_.reset();
  if (route_.empty()) {
    in.handbrake = true;
    return in;
  }
  const engine::Transform& t = truck.transform();
  const Vec3 pos = flat(t.position());
  const float speed_kmh = truck.speed_kmh();
  const float speed = std::abs(speed_kmh) / 3.6f;  // m/s

  const float lookahead = tuning_.lookahead_min + tuning_.lookahead_per_kmh * std::abs(speed_kmh);
  // Passed waypoints: within half the lookahead, or beyond the perpendicular through them.
  while (next_ + 1 < route_.size()) {
    const Vec3 incoming =
        next_ > 0 ? route_[next_] - route_[next_ - 1] : route_[next_ + 1] - route_[next_];
    const float d = flat_distance(pos, route_[next_]);
    const bool past = glm::dot(flat(pos - route_[next_]), flat(incoming)) > 0.0f;
    if (d >= lookahead * 0.5f && !past) break;
    ++next_;
  }

  remaining_ = flat_distance(pos, route_[next_]);
  for (std::size_t i = next_; i + 1 < route_.size(); ++i)
    remaining_ += flat_distance(route_[i], route_[i + 1]);
  if (flat_distance(pos, route_.back()) < tuning_.arrive_radius) arrived_ = true;
  if (arrived_) {
    in.handbrake = true;
    if (speed > 0.5f) in.brake = 1.0f;
    return in;
  }

  // The pursuit point: `lookahead` metres along the route from the projection on its segment.
  Vec3 goal = route_.back();
  {
    float left = lookahead;
    Vec3 from = pos;
    if (next_ > 0) {
      const Vec3 a = route_[next_ - 1], b = route_[next_];
      const Vec3 ab = b - a;
      const float len2 = glm::dot(ab, ab);
      const float u = len2 > 0 ? std::clamp(glm::dot(pos - a, ab) / len2, 0.0f, 1.0f) : 1.0f;
      from = a + ab * u;
    }
    std::size_t i = next_;
    while (i < route_.size()) {
      const float d = flat_distance(from, route_[i]);
      if (d >= left) {
        goal = from + (route_[i] - from) * (left / d);
        break;
      }
      left -= d;
      from = route_[i];
      ++i;
    }
  }

  const Vec3 local = t.inverse_transform_point(Vec3(goal.x, t.position().y, goal.z));
  const float ahead = -local.z, across = local.x;
  const float ld = std::max(1.0f, std::sqrt(ahead * ahead + across * across));
  const float alpha = std::atan2(across, ahead);
  const float wheel = std::atan(2.0f * tuning_.wheelbase * std::sin(alpha) / ld);
  const float lock = glm::radians(truck.settings().steering_lock_degrees);
  in.steer = std::clamp(wheel / lock, -1.0f, 1.0f);
  // A goal behind gives pure pursuit no bend to follow: turn towards it at full lock.
  if (ahead <= 0.0f) in.steer = across >= 0.0f ? 1.0f : -1.0f;

  // Target speed: cruise, slowed for the next bends and the end, so that braking at a
  // comfortable rate gets the truck there at the right speed.
  const float a = tuning_.comfortable_decel;
  float target = tuning_.cruise_kmh / 3.6f;
  // The bend just passed counts until the truck is well out of it.
  std::size_t first = next_;
  if (next_ > 0 && flat_distance(pos, route_[next_ - 1]) < tuning_.lookahead_min * 2.0f) --first;
  float along = first < next_ ? 0.0f : flat_distance(pos, route_[next_]);
  for (std::size_t i = first; i < route_.size() && along < 80.0f; ++i) {
    // A bend drawn as several points turns by their sum.
    float bend = 0.0f;
    for (std::size_t j = i; j < route_.size() && flat_distance(route_[i], route_[j]) < 25.0f; ++j)
      bend += bend_at(route_, j);
    if (bend > 0.2f) {
      const float sharpness = std::min(1.0f, bend / (glm::pi<float>() / 2.0f));
      const float v_bend = glm::mix(tuning_.cruise_kmh, tuning_.corner_kmh, sharpness) / 3.6f;
      target = std::min(target, std::sqrt(v_bend * v_bend + 2.0f * a * along));
    }
    if (i + 1 < route_.size()) along += flat_distance(i < next_ ? pos : route_[i], route_[i + 1]);
  }
  target = std::min(target, std::sqrt(2.0f * a * std::max(0.0f, remaining_ - 1.0f)) + 1.0f);
  // A sharp angle to the pursuit point (a start facing the wrong way) wants walking pace.
  if (std::abs(alpha) > 0.9f) target = std::min(target, tuning_.corner_kmh / 3.6f);

  const Vec3 front = pos + flat(t.forward()) * tuning_.front_overhang;
  const float reach = tuning_.keep_clear + speed * speed / (2.0f * a) + 10.0f;
  const float clear =
      std::min(obstacle_distance(truck, front, reach), walker_distance(front, reach + 10.0f));
  if (std::isfinite(clear)) {
    obstacle_ = clear;
    target = std::min(target, std::sqrt(2.0f * a * std::max(0.0f, clear - tuning_.keep_clear)));
  }

  // Stuck against something the rays do not see (a kerb, a corner): back up a little.
  if (backing_for_ > 0.0) {
    backing_for_ -= dt;
    in.throttle = 0.0f;
    in.brake = 0.6f;
    in.steer = -in.steer;
    return in;
  }
  if (speed < 0.3f)
    stuck_for_ += dt;
  else
    stuck_for_ = 0.0;
  const bool nose_to_it = obstacle_ && *obstacle_ < tuning_.keep_clear;
  if ((target > 1.0f && !obstacle_ && stuck_for_ > tuning_.stuck_seconds) ||
      (nose_to_it && stuck_for_ > tuning_.blocked_seconds)) {
    stuck_for_ = 0.0;
    backing_for_ = tuning_.back_up_seconds;
  }

  if (speed_kmh < -0.5f) {
    in.throttle = 0.6f;  // still rolling back: the throttle brakes first
  } else if (target < 0.3f) {
    in.handbrake = true;
    if (speed > 0.5f) in.brake = 1.0f;
  } else if (speed < target) {
    in.throttle = std::clamp((target - speed) * 0.6f, 0.15f, 1.0f);
  } else if (speed > target + 0.8f) {
    in.brake = std::clamp((speed - target) * 0.5f, 0.15f, 1.0f);
  }
  return in;
}

}  // namespace game
