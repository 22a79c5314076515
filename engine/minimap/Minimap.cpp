#include "engine/minimap/Minimap.h"

#include <cmath>

namespace engine {

void Minimap::set_target(GameObject& object) {
  target = object;
  follow();
}

void Minimap::late_update() {
  follow();
}

void Minimap::follow() {
  const GameObject* t = target.get_if();
  if (!t) return;  // a vanished target leaves the map where it was
  const Transform& tt = t->transform();
  center_ = tt.position();
  Vec3 f = tt.forward();
  f.y = 0.0f;
  if (glm::length(f) > 1e-4f) heading_ = yaw_degrees_of(glm::normalize(f));
  const float yaw = heading_up ? heading_ : 0.0f;
  // Looking straight down with the map's up along the heading.
  const Quat rotation =
      glm::angleAxis(glm::radians(yaw), kUp) * glm::angleAxis(glm::radians(-90.0f), kRight);
  transform().set_pose(center_ + kUp * camera_height, rotation);
}

void Minimap::axes(Vec2& right, Vec2& up) const {
  // Ground-plane (x, z) directions of the map's +x and +y.
  const float yaw = glm::radians(heading_up ? heading_ : 0.0f);
  up = Vec2(-std::sin(yaw), -std::cos(yaw));
  right = Vec2(-up.y, up.x);
}

Vec2 Minimap::world_to_map(const Vec3& world) const {
  Vec2 right, up;
  axes(right, up);
  const Vec2 d(world.x - center_.x, world.z - center_.z);
  return Vec2(glm::dot(d, right), glm::dot(d, up)) / view_radius;
}

Vec3 Minimap::map_to_world(const Vec2& map) const {
  Vec2 right, up;
  axes(right, up);
  const Vec2 d = (right * map.x + up * map.y) * view_radius;
  return {center_.x + d.x, center_.y, center_.z + d.y};
}

bool Minimap::on_map(const Vec3& world) const {
  const Vec2 m = world_to_map(world);
  return std::abs(m.x) <= 1.0f && std::abs(m.y) <= 1.0f;
}

}  // namespace engine
