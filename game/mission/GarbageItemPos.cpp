#include "game/mission/GarbageItemPos.h"

#include "engine/core/Transform.h"

namespace game {

void GarbageItemPos::start() {
  startPos = transform().local_position();
  rot = transform().local_rotation();
  recorded_ = true;
}

void GarbageItemPos::on_disable() {
  // Deactivated before its first frame, the item has no recorded pose to return to yet.
  if (!recorded_) return;
  transform().set_local_position(startPos);
  transform().set_local_rotation(rot);
}

}  // namespace game
