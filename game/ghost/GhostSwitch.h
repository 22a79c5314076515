#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

// The settings' "Ghost" switch: shows whether the ghost of the best run drives beside the
// truck, and turns it on or off (GhostStore).
class GhostSwitch : public engine::Behaviour {
 public:
  GhostSwitch();

  void on_enable() override;
  void Toggle();

  engine::Ref<engine::Image> onImage{this, "onImage"};
};

}  // namespace game
