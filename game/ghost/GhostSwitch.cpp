#include "game/ghost/GhostSwitch.h"

#include "game/core/SoundController.h"
#include "game/ghost/GhostStore.h"

namespace game {

GhostSwitch::GhostSwitch() {
  bind_operation("Toggle", &GhostSwitch::Toggle);
}

void GhostSwitch::on_enable() {
  // Off shows no light, as the sound and music switches do.
  onImage->set_enabled(GhostStore::shown());
}

void GhostSwitch::Toggle() {
  button_click();
  GhostStore::set_shown(!GhostStore::shown());
  on_enable();
}

}  // namespace game
