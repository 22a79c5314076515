#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

// Shows the on-screen controls of the chosen steering scheme and hides the others: the four
// buttons, the wheel with its pedals, or the joystick; tilt shows only the pedals.
class OnScreenControls : public Behaviour {
 public:
  Ref<GameObject> buttons{this, "buttons"};  // left, right (and the pedals under "pedals")
  Ref<GameObject> wheel{this, "wheel"};
  Ref<GameObject> joystick{this, "joystick"};
  Ref<GameObject> pedals{this,
                         "pedals"};  // accelerate and brake, for every scheme but the joystick

  void update() override;
};

}  // namespace engine
