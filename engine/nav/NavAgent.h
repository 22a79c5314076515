#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavGround;

// Walks its object over the ground to a destination at a steady speed, turning to face the way
// it walks. Movement happens in update() with the scaled frame step, so it halts while the time
// scale is 0 and while the agent is disabled. The object keeps its own height: only x and z
// change. Without a NavGround the agent walks straight; with one it keeps to the walkable areas
// and goes around what is left out.
class NavAgent : public Component {
 public:
  // Metres per second.
  float speed() const { return speed_; }
  void set_speed(float metres_per_second) { speed_ = metres_per_second; }
  // Degrees per second of turning toward the walking direction.
  float angular_speed() const { return angular_speed_; }
  void set_angular_speed(float degrees_per_second) { angular_speed_ = degrees_per_second; }
  // The agent stops this many metres short of its destination (measured along the path).
  float stopping_distance() const { return stopping_distance_; }
  void set_stopping_distance(float metres) { stopping_distance_ = metres; }
  // Off: the agent moves but leaves its rotation alone.
  bool update_rotation() const { return update_rotation_; }
  void set_update_rotation(bool on) { update_rotation_ = on; }

  void set_ground(std::shared_ptr<const NavGround> ground) { ground_ = std::move(ground); }
  const NavGround* ground() const { return ground_.get(); }

  // Plans a path from where the object stands. Asking again for the same destination (within
  // a millimetre) keeps the path under way, so a behaviour may call this every frame. False,
  // and the agent stands still, when no walkable route reaches the destination.
  bool set_destination(const Vec3& target);
  // The destination as asked for, and the corners still ahead (world x and z, the object's
  // height), ending where the agent will stand.
  const Vec3& destination() const { return destination_; }
  std::vector<Vec3> corners() const;

  // On its way: a path is being followed and its end is not reached yet.
  bool has_path() const { return walking_; }
  // Reached the last destination (to within the stopping distance); cleared by a new one.
  bool arrived() const { return arrived_; }
  // What an animator's walk parameter reads: the same as has_path(), so a frozen game does not
  // flip a walking character to its idle pose.
  bool is_walking() const { return walking_; }
  // Metres still to walk along the path to the destination; 0 with no destination.
  float remaining_distance() const;
  // World metres per second moved in the last frame (zero while frozen or standing).
  const Vec3& velocity() const { return velocity_; }

  // Drops the path; the agent stands where it is.
  void reset_path();
  // Puts the object at `position` at once and drops the path.
  void warp(const Vec3& position);

  void update() override;

 private:
  Vec2 ground_position() const;
  void face(const Vec2& direction, float max_degrees);

  float speed_ = 3.5f;
  float angular_speed_ = 120.0f;
  float stopping_distance_ = 0.0f;
  bool update_rotation_ = true;
  std::shared_ptr<const NavGround> ground_;

  Vec3 destination_{0.0f};
  bool has_destination_ = false;
  std::vector<Vec2> corners_;  // x, z metres; the last one is the end point
  std::size_t next_corner_ = 0;
  bool walking_ = false;
  bool arrived_ = false;
  Vec3 velocity_{0.0f};
};

}  // namespace engine
