/*
 * Forwards each press of its own object's button as buttonAction with buttonName, read at the
 * press.
 */
#include "game/mission/ButtonId.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/mission/Require.h"

namespace game {

void ButtonId::start() {
  require(game_object().get_component<engine::Button>(), *this, "Button")
      .on_click.add_fn(this, [this] { buttonAction.raise(buttonName); });
}

}  // namespace game
