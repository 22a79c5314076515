/*
 * Supplies defaults for unset lookups; those for truck and destination search at each call, so
 * they keep no object from an earlier scene.
 */
#include "game/sim/SceneLookups.h"

#include "engine/core/Engine.h"
#include "engine/vehicle/TruckController.h"
#include "game/sim/FieldReader.h"

namespace game {

// Lookups already set are kept, so overrides survive and a second call changes nothing.
void SceneLookups::complete_defaults() {
  if (!truck)
    truck = [] {
      return engine::Engine::current().find_object_of_type<engine::TruckController>().get_if();
    };
  if (!destination)
    destination = []() -> std::optional<engine::Vec3> {
      for (engine::GameObject* o : FieldReader::list_targets("LevelComplete", "destinations"))
        if (o->active_in_hierarchy()) return o->transform().position();
      return std::nullopt;
    };
  if (!roads) roads = [] { return static_cast<const RoadNetwork*>(nullptr); };
  if (!garage_shown) garage_shown = [] { return -1; };
  if (!button_id_name) button_id_name = [](const engine::GameObject&) { return std::string(); };
}

}  // namespace game
