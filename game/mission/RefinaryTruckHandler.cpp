/*
 * Activates the child at the stored truck index on every enable, leaving its siblings as they are;
 * a null child throws.
 */
#include "game/mission/RefinaryTruckHandler.h"

#include "engine/core/GameObject.h"
#include "game/core/SavedProgress.h"
#include "game/mission/Require.h"

namespace game {

void RefinaryTruckHandler::on_enable() {
  const auto index = static_cast<std::size_t>(SavedProgress::truck_selected());
  require(game_object().child(index), *this, "child(TruckSelected)").set_active(true);
}

}  // namespace game
