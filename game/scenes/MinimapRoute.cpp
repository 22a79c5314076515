/*
 * Feeds the tracker, on each late update, with the minimap target's position and heading and the
 * position of the level's current destination. The tracker keeps the resulting line between
 * updates.
 */
#include "game/scenes/MinimapRoute.h"

#include "engine/core/Engine.h"
#include "engine/minimap/Minimap.h"
#include "game/mission/LevelComplete.h"

namespace game {

MinimapRoute::MinimapRoute(const RoadNetwork& roads) : tracker_(roads) {}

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
  // Clearing also forgets the remembered destination, so the next update plans a fresh route.
  if (!map || !map->target || !destination) {
    tracker_.clear();
    return;
  }
  const auto& truck = map->target->transform();
  tracker_.update(truck.position(), truck.forward(), destination->transform().position());
}

}  // namespace game
