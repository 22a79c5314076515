#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

// A top-down map that follows a target (the truck). Each frame, after the target moved, the
// map centres on it and, heading-up, turns with it; its own object is placed as the map's
// overhead camera for the renderer. Map coordinates run -1..1 across `view_radius` metres each
// way from the centre, +y being up on the map (the target's heading, or world −Z north-up).
class Minimap : public Behaviour {
 public:
  Minimap() = default;

  Ref<GameObject> target{this, "target"};
  float view_radius = 80.0f;     // m from the centre to the map's edge
  float camera_height = 150.0f;  // m above the target
  bool heading_up = true;

  // Also re-centres at once, so a map pointed at a new truck never shows the old place.
  void set_target(GameObject& object);

  Vec3 center() const { return center_; }
  // Yaw of the target's heading, degrees counter-clockwise from world −Z seen from above.
  float heading_degrees() const { return heading_; }
  // How far the target's icon turns on the map, counter-clockwise degrees: 0 heading-up.
  float icon_rotation_degrees() const { return heading_up ? 0.0f : heading_; }

  Vec2 world_to_map(const Vec3& world) const;
  // A point on the ground plane at the centre's height.
  Vec3 map_to_world(const Vec2& map) const;
  bool on_map(const Vec3& world) const;

  void late_update() override;

 private:
  void follow();
  void axes(Vec2& right, Vec2& up) const;

  Vec3 center_{0.0f};
  float heading_ = 0.0f;
};

}  // namespace engine
