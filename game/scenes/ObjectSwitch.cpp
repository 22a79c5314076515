/*
 * Both operations set the active flag of the object holding this behaviour.
 */
#include "game/scenes/ObjectSwitch.h"

#include "engine/core/GameObject.h"

namespace game {

void ObjectSwitch::Show() {
  game_object().set_active(true);
}
void ObjectSwitch::Hide() {
  game_object().set_active(false);
}

}  // namespace game
