/*
 * Turns activation and deactivation into two configured call lists, run in this behaviour's name.
 */
#include "game/frontend/EnableDisableScript.h"

namespace game {

void EnableDisableScript::on_enable() {
  engine::invoke_all(whenIEnable, this);
}

void EnableDisableScript::on_disable() {
  engine::invoke_all(whenIDisable, this);
}

}  // namespace game
