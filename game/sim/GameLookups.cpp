/*
 * Fills four slots of a SceneLookups with lambdas that query the game when they are called, so one
 * install keeps answering for whichever scene is loaded by then.
 */
#include "game/sim/GameLookups.h"

#include "engine/core/Engine.h"
#include "game/frontend/TruckSelection1.h"
#include "game/mission/ButtonId.h"
#include "game/mission/LevelComplete.h"
#include "game/scenes/SceneAssets.h"
#include "game/town/GameContent.h"

namespace game {

void GameLookups::install(game::SceneLookups& lookups, const SceneAssets& assets) {
  // The capture copies the content pointer, so the lambda does not need `assets` itself to outlive
  // this call.
  lookups.roads = [content = assets.content] { return &content->town().roads(); };
  lookups.button_id_name = [](const engine::GameObject& o) {
    const auto* b = o.get_component<game::ButtonId>();
    return b ? b->buttonName : std::string();
  };
  lookups.garage_shown = [] {
    auto garage = engine::Engine::current().find_object_of_type<game::TruckSelection1>();
    return garage ? garage->shown_index() : -1;
  };
  // The destination LevelComplete is leading the truck to, once it is shown.
  lookups.destination = []() -> std::optional<engine::Vec3> {
    auto lc = engine::Engine::current().find_object_of_type<game::LevelComplete>();
    // With 3 destinations, indices 0 to 2 pass while -1 and 3 give nullopt, which keeps the
    // indexing below in range.
    if (!lc || lc->currentDestination < 0 ||
        static_cast<std::size_t>(lc->currentDestination) >= lc->destinations.size())
      return std::nullopt;
    engine::GameObject* d =
        lc->destinations[static_cast<std::size_t>(lc->currentDestination)].get_if();
    if (!d || !d->active_in_hierarchy()) return std::nullopt;
    return d->transform().position();
  };
}

}  // namespace game
