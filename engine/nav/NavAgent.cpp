/*
 * Walks an object along a list of ground corners. set_destination() fills the list, from the
 * NavGround or as one straight leg, and update() spends each frame's distance on it, advancing
 * next_corner_, until walking_ gives way to arrived_. Corners already passed stay in the list, so
 * distances and corners() count from next_corner_. A failed plan, reset_path() and warp() leave
 * both flags false.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavGround.h"

namespace engine {
namespace {

// Metres: the same-destination test and the arrival test.
constexpr float kSameDestination = 1e-3f;
constexpr float kArrival = 1e-4f;

Vec2 flat(const Vec3& v) {
  return {v.x, v.z};
}

}  // namespace

Vec2 NavAgent::ground_position() const {
  return flat(transform().position());
}

bool NavAgent::set_destination(const Vec3& target) {
  // Height is ignored in the comparison. The early return also holds after arrival and after a
  // change of ground, so replanning to the same spot needs reset_path() or warp() first.
  if (has_destination_ && (walking_ || arrived_) &&
      glm::distance(flat(target), flat(destination_)) < kSameDestination)
    return true;
  destination_ = target;
  has_destination_ = true;
  arrived_ = false;
  walking_ = false;
  corners_.clear();
  next_corner_ = 0;
  const Vec2 from = ground_position();
  if (ground_) {
    auto path = ground_->find_path(from, flat(target));
    if (!path) {
      has_destination_ = false;
      return false;
    }
    corners_ = std::move(*path);
  } else {
    corners_.push_back(flat(target));
  }
  walking_ = true;
  // A destination already within the stopping distance counts as reached at once, without waiting
  // for an update.
  if (remaining_distance() <= stopping_distance_ + kArrival) {
    walking_ = false;
    arrived_ = true;
  }
  return true;
}

std::vector<Vec3> NavAgent::corners() const {
  std::vector<Vec3> out;
  const float y = transform().position().y;
  for (std::size_t i = next_corner_; i < corners_.size(); ++i)
    out.emplace_back(corners_[i].x, y, corners_[i].y);
  return out;
}

float NavAgent::remaining_distance() const {
  if (!has_destination_ || corners_.empty()) return 0.0f;
  Vec2 at = ground_position();
  float sum = 0.0f;
  for (std::size_t i = next_corner_; i < corners_.size(); ++i) {
    sum += glm::distance(at, corners_[i]);
    at = corners_[i];
  }
  return sum;
}

void NavAgent::reset_path() {
  corners_.clear();
  next_corner_ = 0;
  walking_ = false;
  arrived_ = false;
  has_destination_ = false;
  velocity_ = Vec3(0.0f);
}

void NavAgent::warp(const Vec3& position) {
  transform().set_position(position);
  reset_path();
}

void NavAgent::face(const Vec2& direction, float max_degrees) {
  if (glm::dot(direction, direction) < 1e-12f) return;
  const float current = yaw_degrees_of(transform().forward());
  const float wanted = yaw_degrees_of(Vec3(direction.x, 0.0f, direction.y));
  // The short way round: from 170° to -170° the difference of -340 becomes a turn of +20.
  float turn = std::remainder(wanted - current, 360.0f);
  turn = std::clamp(turn, -max_degrees, max_degrees);
  // Rebuilt from yaw alone, so any pitch or roll the object had is dropped.
  transform().set_rotation(glm::angleAxis(glm::radians(current + turn), kUp));
}

void NavAgent::update() {
  velocity_ = Vec3(0.0f);
  const float dt = static_cast<float>(Time::delta());
  if (!walking_ || dt <= 0.0f) return;

  const Vec3 start = transform().position();
  Vec2 at = flat(start);
  // Caps the step at the stopping point: 3.5 m/s over 0.1 s allows 0.35 m, but with 0.5 m left and
  // a stopping distance of 0.3 only 0.2 is walked. A negative budget skips the loop, and the check
  // at the end marks arrival.
  float budget = std::min(speed_ * dt, remaining_distance() - stopping_distance_);
  while (budget > 0.0f && next_corner_ < corners_.size()) {
    const Vec2 to = corners_[next_corner_];
    const float d = glm::distance(at, to);
    // One frame may pass several corners, the rest of the budget carrying over. A zero-length leg
    // lands here too, so the division below never sees d = 0.
    if (d <= budget) {
      at = to;
      budget -= d;
      ++next_corner_;
    } else {
      at += (to - at) * (budget / d);
      budget = 0.0f;
    }
  }
  const Vec3 end(at.x, start.y, at.y);
  transform().set_position(end);
  velocity_ = (end - start) / dt;

  // Face the stretch being walked now, or the last one at the end of the path.
  Vec2 heading = flat(end - start);
  if (next_corner_ < corners_.size()) heading = corners_[next_corner_] - at;
  if (update_rotation_) face(heading, angular_speed_ * dt);

  if (remaining_distance() <= stopping_distance_ + kArrival) {
    walking_ = false;
    arrived_ = true;
  }
}

}  // namespace engine
