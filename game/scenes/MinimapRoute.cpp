#include "game/scenes/MinimapRoute.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/minimap/Minimap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/LevelComplete.h"

namespace game {

using engine::Vec3;

MinimapRoute::MinimapRoute(const RoadNetwork& roads)
    : tracker_(roads), mesh_(std::make_shared<engine::Mesh>()) {}

void MinimapRoute::start() {
  auto material = std::make_shared<engine::Material>("MinimapRoute", kColour);
  material->set_unlit(true);
  auto& r = game_object().add_component<engine::MeshRenderer>(mesh_, material);
  r.set_layers(engine::MeshRenderer::kMinimap);
  r.set_cast_shadows(false);
}

void MinimapRoute::late_update() {
  engine::Engine& e = engine::Engine::current();
  auto map = e.find_object_of_type<engine::Minimap>();
  auto level = e.find_object_of_type<LevelComplete>();
  engine::GameObject* destination = nullptr;
  if (level && level->currentDestination >= 0 &&
      static_cast<std::size_t>(level->currentDestination) < level->destinations.size()) {
    const auto& d = level->destinations.at(static_cast<std::size_t>(level->currentDestination));
    if (d && d->active_in_hierarchy()) destination = d.get();
  }
  if (!map || !map->target || !destination) {
    if (!tracker_.points().empty()) {
      tracker_.clear();
      rebuild();
    }
    return;
  }
  const auto& truck = map->target->transform();
  if (tracker_.update(truck.position(), truck.forward(), destination->transform().position()))
    rebuild();
}

void MinimapRoute::rebuild() {
  mesh_->clear();
  const auto& pts = tracker_.points();
  const Vec3 up{0.0f, kHeight, 0.0f};
  const float half = kWidth * 0.5f;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const Vec3 a{pts[i].x, 0.0f, pts[i].z}, b{pts[i + 1].x, 0.0f, pts[i + 1].z};
    const Vec3 along = b - a;
    const float len = glm::length(along);
    if (len < 1e-3f) continue;
    const Vec3 side = Vec3(-along.z, 0.0f, along.x) / len * half;
    // Counter-clockwise seen from above (+Y): the minimap looks down.
    mesh_->add_quad(a + up - side, a + up + side, b + up + side, b + up - side, kColour);
  }
  // Round joints so the corners have no notches.
  constexpr int kSides = 10;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vec3 c{pts[i].x, kHeight, pts[i].z};
    for (int k = 0; k < kSides; ++k) {
      const float t0 = 6.2831853f * static_cast<float>(k) / kSides;
      const float t1 = 6.2831853f * static_cast<float>(k + 1) / kSides;
      mesh_->add_triangle(c, c + Vec3(std::cos(t1), 0, std::sin(t1)) * half,
                          c + Vec3(std::cos(t0), 0, std::sin(t0)) * half, kColour);
    }
  }
  mesh_->touch();
}

}  // namespace game
